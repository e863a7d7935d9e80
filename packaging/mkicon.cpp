// Draws Pixora's icon: a 4 x 4 block of lamps wired in an S-shaped run on the
// dark-blue design canvas, coloured in a sweep along the wiring. One
// description of the picture gives both the scalable SVG and the PNG sizes of
// the hicolor theme.
//
// usage: pixora-mkicon OUTDIR NAME SIZE...  writes OUTDIR/scalable/apps/NAME.svg
//        and OUTDIR/<n>x<n>/apps/NAME.png for every SIZE n
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The picture on a 256 x 256 grid.
constexpr double kSide = 256;
// Radius of the background's rounded corners, used both by paint and as the SVG rect's rx.
constexpr double kCorner = 48;
constexpr int kLampsPerSide = 4;
// With a pitch of 48 the centres fall at 56, 104, 152 and 200, so the last lamp sits 56 from the
// far edge, just as the first does.
constexpr double kFirstLamp = 56;  // centre of the top-left lamp
constexpr double kLampPitch = 48;
// The hue is along * 0.85 with along = index / 16, so the first lamp gets hue 0 and the sixteenth
// gets 15/16 * 0.85, about 0.80.
constexpr double kHueSpan = 0.85;  // red at the first lamp to purple at the last
constexpr double kLampRadius = 15;
// The glow disc (radius 27) is painted under the lamp body (radius 15), so only a 12-unit fading
// ring shows around it.
constexpr double kGlowRadius = 27;
constexpr double kWireWidth = 6;
constexpr double kGlowOpacity = 0.6;
constexpr double kShineRadius = 5;  // the white shine up and left on each lamp
constexpr double kShineOpacity = 0.667;
const QColor kBackgroundTop(16, 22, 70);
const QColor kBackgroundBottom(0, 0, 36);
const QColor kWire(96, 112, 150);

// One lamp's centre on the 256 grid and its fill colour.
struct lamp {
    QPointF at;
    QColor colour;
};

// The lamps in wiring order: rows left to right, then right to left, and so on.
std::vector<lamp> lamps() {
    std::vector<lamp> out;
    constexpr int count = kLampsPerSide * kLampsPerSide;
    for (int row = 0; row < kLampsPerSide; ++row) {
        for (int k = 0; k < kLampsPerSide; ++k) {
            // Odd rows run backwards; for example, row 1, k 0 gives column 3, so consecutive lamps
            // stay neighbours and the wire forms an S.
            const int col = row % 2 == 0 ? k : kLampsPerSide - 1 - k;
            // The hue follows the wiring index, not the column, so the colour sweep runs along the
            // wire.
            const double along = static_cast<double>(row * kLampsPerSide + k) / count;
            out.push_back({QPointF(kFirstLamp + col * kLampPitch, kFirstLamp + row * kLampPitch),
                           QColor::fromHsvF(along * kHueSpan, 0.85, 1.0)});
        }
    }
    return out;
}

// Draws in 256-unit coordinates; callers set the scale. Later shapes cover earlier ones:
// background, then the wire, then each lamp's glow, body and shine, so the wire passes under the
// lamps.
void paint(QPainter& p) {
    QLinearGradient background(0, 0, 0, kSide);
    background.setColorAt(0, kBackgroundTop);
    background.setColorAt(1, kBackgroundBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(0, 0, kSide, kSide), kCorner, kCorner);

    const auto all = lamps();
    // The path starts at the first lamp, so the loop's first lineTo is a zero-length segment.
    QPainterPath wire(all.front().at);
    for (const auto& l : all) {
        wire.lineTo(l.at);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWire, kWireWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wire);

    // With no pen, the ellipses below get no outline.
    p.setPen(Qt::NoPen);
    for (const auto& l : all) {
        QRadialGradient glow(l.at, kGlowRadius);
        QColor edge = l.colour;
        // The glow fades from alpha kGlowOpacity at the centre to fully transparent at
        // kGlowRadius.
        edge.setAlphaF(0);
        QColor centre = l.colour;
        centre.setAlphaF(kGlowOpacity);
        glow.setColorAt(0, centre);
        glow.setColorAt(1, edge);
        p.setBrush(glow);
        p.drawEllipse(l.at, kGlowRadius, kGlowRadius);
        p.setBrush(l.colour);
        p.drawEllipse(l.at, kLampRadius, kLampRadius);
        QColor shine(Qt::white);
        shine.setAlphaF(kShineOpacity);
        p.setBrush(shine);
        // The shine is moved up and left by its own radius; for the first lamp it is centred at
        // (51, 51).
        p.drawEllipse(l.at - QPointF(kShineRadius, kShineRadius), kShineRadius, kShineRadius);
    }
}

// Gives "#rrggbb" without alpha; the SVG carries opacity separately in stop-opacity and
// fill-opacity.
std::string rgb(const QColor& c) {
    return c.name(QColor::HexRgb).toStdString();
}

// Writes the same shapes as paint, in the same order and from the same constants, so the SVG and
// the PNGs match.
std::string svg() {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSide << "\" height=\"" << kSide
      << "\" viewBox=\"0 0 " << kSide << " " << kSide << "\">\n<defs>\n"
      << "<linearGradient id=\"bg\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      << "<stop offset=\"0\" stop-color=\"" << rgb(kBackgroundTop) << "\"/>"
      << "<stop offset=\"1\" stop-color=\"" << rgb(kBackgroundBottom) << "\"/></linearGradient>\n";
    const auto all = lamps();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each lamp needs its own radial gradient, g0 to g15, because its colour differs; the glow
        // circles refer to them as url(#gi).
        s << "<radialGradient id=\"g" << i << "\"><stop offset=\"0\" stop-color=\""
          << rgb(all[i].colour) << "\" stop-opacity=\"" << kGlowOpacity
          << "\"/><stop offset=\"1\" stop-color=\"" << rgb(all[i].colour)
          << "\" stop-opacity=\"0\"/></radialGradient>\n";
    }
    s << "</defs>\n<rect width=\"" << kSide << "\" height=\"" << kSide << "\" rx=\"" << kCorner
      << "\" fill=\"url(#bg)\"/>\n"
      << "<polyline fill=\"none\" stroke=\"" << rgb(kWire) << "\" stroke-width=\"" << kWireWidth
      << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
    for (const auto& l : all) {
        s << l.at.x() << "," << l.at.y() << " ";
    }
    s << "\"/>\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double x = all[i].at.x();
        const double y = all[i].at.y();
        s << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << kGlowRadius
          << "\" fill=\"url(#g" << i << ")\"/>"
          << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << kLampRadius << "\" fill=\""
          << rgb(all[i].colour) << "\"/>"
          << "<circle cx=\"" << x - kShineRadius << "\" cy=\"" << y - kShineRadius << "\" r=\""
          << kShineRadius << "\" fill=\"#ffffff\" fill-opacity=\"" << kShineOpacity << "\"/>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// A premultiplied image filled with transparent keeps the area outside the rounded corners clear.
// The scale maps the 256 grid to size; for size 48 it is 0.1875, so a lamp radius of 15 becomes
// about 2.8 pixels.
bool write_png(const fs::path& file, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kSide, size / kSide);
    paint(p);
    // Painting is ended before the image is saved.
    p.end();
    fs::create_directories(file.parent_path());
    return image.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pixora-mkicon OUTDIR NAME SIZE...\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string name = argv[2];
    for (int k = 3; k < argc; ++k) {
        // atoi gives 0 for text that is not a number, which the size <= 0 test then refuses; size
        // 48 gives the directory "48x48".
        const int size = std::atoi(argv[k]);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // The first size that fails stops the run: PNGs already written stay, and the SVG is not
        // written.
        if (size <= 0 || !write_png(out / dir / "apps" / (name + ".png"), size)) {
            std::fprintf(stderr, "pixora-mkicon: cannot write the icon of size %s\n", argv[k]);
            return 1;
        }
    }
    const fs::path scalable = out / "scalable" / "apps" / (name + ".svg");
    fs::create_directories(scalable.parent_path());
    std::ofstream file(scalable);
    file << svg();
    // Closing before the check makes an error from the final flush show up in the stream state.
    file.close();
    if (!file) {
        std::fprintf(stderr, "pixora-mkicon: cannot write %s\n", scalable.c_str());
        return 1;
    }
    return 0;
}
