#include "sources/swf/text_field_draw.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "sources/swf/field_text.h"
#include "sources/swf/paint_style.h"

namespace pixora {

namespace {

constexpr double kGutter = 40;         // twips: the 2 pixels every field keeps free inside its box
constexpr int kMaxDeviceSize = 20000;  // twips, a limit of the system font engine

// How the characters of one span are measured and drawn: from the glyphs
// of an embedded font, or from a system font.
class span_face {
  public:
    // Without an embedded font the system font needs the GUI's font
    // database: the caller makes sure there is one.
    span_face(const text_format& f, const font_def* embedded) : size_(f.size), font_(embedded) {
        if (font_ != nullptr) {
            const double k = size_ / font_->units_per_em;
            ascent_ = font_->layout ? font_->layout->ascent * k : size_ * 0.8;
            descent_ = font_->layout ? font_->layout->descent * k : size_ * 0.2;
        } else {
            device_ = system_font(f);
            metrics_.emplace(*device_);
            ascent_ = metrics_->ascent();
            descent_ = metrics_->descent();
        }
    }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }

    // The advance of `c` when `next` follows it in the same span.
    double advance(char32_t c, char32_t next = 0) const {
        if (font_ == nullptr) {
            return metrics_->horizontalAdvance(text_of(c));
        }
        return own_advance(c) + font_->kerning(c, next) * size_ / font_->units_per_em;
    }

    // Adds the character's outline with its origin at (x, baseline).
    bool add(QPainterPath& out, char32_t c, double x, double baseline) const {
        if (font_ == nullptr) {
            out.addText(QPointF(x, baseline), *device_, text_of(c));
            return true;
        }
        const auto g = font_->glyph_for(c);
        if (!g) {
            return false;
        }
        const double k = size_ / font_->units_per_em;
        out.addPath(QTransform(k, 0, 0, k, x, baseline).map(font_->glyphs[*g]));
        return true;
    }

  private:
    double own_advance(char32_t c) const {
        const auto g = font_->glyph_for(c);
        if (!g) {
            return 0;
        }
        if (font_->layout && *g < font_->layout->advances.size()) {
            return font_->layout->advances[*g] * size_ / font_->units_per_em;
        }
        return font_->glyphs[*g].boundingRect().right() * size_ / font_->units_per_em;
    }
    static QString text_of(char32_t c) {
        const char32_t s[2] = {c, 0};
        return QString::fromUcs4(s, 1);
    }
    // Flash's generic names, then the name itself, and a font with Chinese
    // characters for whatever the named one lacks.
    static QFont system_font(const text_format& f) {
        QFont font;
        QStringList families;
        const QString face = QString::fromStdString(f.face);
        if (face == "_sans") {
            font.setStyleHint(QFont::SansSerif);
        } else if (face == "_serif") {
            font.setStyleHint(QFont::Serif);
            families << "DejaVu Serif";
        } else if (face == "_typewriter") {
            font.setStyleHint(QFont::Monospace);
            families << "DejaVu Sans Mono";
        } else if (!face.isEmpty()) {
            families << face;
        }
        families << "Noto Sans CJK SC"
                 << "WenQuanYi Micro Hei"
                 << "DejaVu Sans";
        font.setFamilies(families);
        font.setPixelSize(std::clamp(static_cast<int>(std::lround(f.size)), 1, kMaxDeviceSize));
        font.setBold(f.bold);
        font.setItalic(f.italic);
        return font;
    }

    double size_;
    const font_def* font_;
    std::optional<QFont> device_;  // only without an embedded font
    std::optional<QFontMetricsF> metrics_;
    double ascent_ = 0;
    double descent_ = 0;
};

struct placed_glyph {
    char32_t c;
    double x;  // from the line's start
    double advance;
    std::size_t span;
};

struct line {
    std::vector<placed_glyph> glyphs;
    double width = 0;  // without trailing spaces
    double ascent = 0;
    double descent = 0;
    text_align align = text_align::left;
    bool first = false;  // of its paragraph: indented
};

void close_line(line& l, std::vector<line>& out) {
    l.width = 0;
    for (const placed_glyph& g : l.glyphs) {
        if (g.c != U' ') {
            l.width = g.x + g.advance;
        }
    }
    out.push_back(std::move(l));
}

// Breaks one paragraph into lines no wider than `width` when wrapping: after
// the last space that fits, or inside a word too long for a line.
void break_paragraph(const text_paragraph& para, std::size_t first_span,
                     const std::vector<span_face>& faces, double width, double indent, bool wrap,
                     std::vector<line>& out) {
    line cur{{}, 0, 0, 0, para.align, true};
    std::size_t break_at = 0;  // glyphs before it may end the line
    double x = 0;
    const auto wrap_line = [&] {
        const std::size_t keep = break_at > 0 ? break_at : cur.glyphs.size();
        line next{{}, 0, cur.ascent, cur.descent, para.align, false};
        next.glyphs.assign(cur.glyphs.begin() + static_cast<std::ptrdiff_t>(keep),
                           cur.glyphs.end());
        cur.glyphs.resize(keep);
        close_line(cur, out);
        x = 0;
        for (placed_glyph& g : next.glyphs) {
            g.x = x;
            x += g.advance;
        }
        cur = std::move(next);
        break_at = 0;
    };
    for (std::size_t s = 0; s < para.spans.size(); ++s) {
        const span_face& face = faces[first_span + s];
        cur.ascent = std::max(cur.ascent, face.ascent());
        cur.descent = std::max(cur.descent, face.descent());
        const std::u32string& text = para.spans[s].text;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char32_t c = text[k];
            const double a = face.advance(c, k + 1 < text.size() ? text[k + 1] : 0);
            const double room = width - (cur.first ? indent : 0);
            if (wrap && c != U' ' && x + a > room && !cur.glyphs.empty()) {
                wrap_line();
            }
            cur.glyphs.push_back({c, x, a, first_span + s});
            x += a;
            if (c == U' ') {
                break_at = cur.glyphs.size();
            }
        }
    }
    close_line(cur, out);
}

double line_start(const line& l, const edit_text_def& f) {
    const double left = f.bounds.xmin + kGutter + f.left_margin + (l.first ? f.indent : 0);
    const double right = f.bounds.xmax - kGutter - f.right_margin;
    switch (l.align) {
        case text_align::right:
            return right - l.width;
        case text_align::center:
            return left + (right - left - l.width) / 2;
        default:
            return left;
    }
}

// A bordered field's white box and its frame one pixel wide. On a field
// that is not turned the frame lies on whole pixels, crisp as players draw
// it, instead of smeared over two.
void draw_box(QPainter& p, const QRectF& box, const QTransform& device, const QColor& fill,
              const QColor& frame) {
    if (device.type() > QTransform::TxScale) {
        p.fillRect(box, fill);
        if (frame.isValid()) {
            QPen pen(frame);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawRect(box);
        }
        return;
    }
    const QRectF d = device.mapRect(box);
    const QRect pixels(QPoint(int(std::lround(d.left())), int(std::lround(d.top()))),
                       QPoint(int(std::lround(d.right())) - 1, int(std::lround(d.bottom())) - 1));
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(pixels, fill);
    if (frame.isValid()) {
        p.setPen(QPen(frame, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pixels);  // its right and bottom lines on the box's last pixels and one more
    }
    p.restore();
}

bool has_gui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

std::size_t draw_text_field(QPainter& p, const edit_text_def& field, const font_finder& fonts,
                            const QTransform& device, const color_transform& cx, bool mask) {
    const auto paint = [&](rgba c) { return mask ? QColor(Qt::white) : to_qcolor(cx.apply(c)); };
    // Embedded glyphs when the field uses outlines and the font has them;
    // otherwise a system font, which needs the GUI's font database.
    const auto face_of = [&](const text_format& f) -> std::optional<span_face> {
        const font_def* font = fonts(f.face, f.bold, f.italic);
        if (field.use_outlines && font != nullptr && !font->glyphs.empty()) {
            return span_face(f, font);
        }
        if (!has_gui()) {
            return std::nullopt;
        }
        return span_face(f, nullptr);
    };
    text_format base;
    base.size = field.height;
    base.color = field.color;
    const std::vector<text_paragraph> paragraphs = field_paragraphs(field, base);
    std::vector<span_face> faces;
    std::vector<rgba> colours;
    for (const auto& para : paragraphs) {
        for (const auto& s : para.spans) {
            auto face = face_of(s.format);
            if (!face) {
                return 0;
            }
            faces.push_back(std::move(*face));
            colours.push_back(s.format.color);
        }
    }
    p.save();
    p.setTransform(device);
    const QRectF box(field.bounds.xmin, field.bounds.ymin, field.bounds.width(),
                     field.bounds.height());
    if (field.border) {
        draw_box(p, box, device, paint({255, 255, 255, 255}),
                 mask ? QColor() : paint({0, 0, 0, 255}));
    }
    const double width =
        field.bounds.width() - 2 * kGutter - field.left_margin - field.right_margin;
    std::vector<line> lines;
    std::size_t first_span = 0;
    for (const auto& para : paragraphs) {
        break_paragraph(para, first_span, faces, width, field.indent, field.word_wrap, lines);
        first_span += para.spans.size();
        if (lines.back().ascent == 0) {
            if (const auto blank = face_of(base)) {  // an empty line keeps the field's height
                lines.back().ascent = blank->ascent();
                lines.back().descent = blank->descent();
            }
        }
    }
    if (!field.auto_size) {
        p.setClipRect(box.adjusted(kGutter, 0, -kGutter, 0), Qt::IntersectClip);
    }
    std::size_t drawn = 0;
    double y = field.bounds.ymin + kGutter;
    for (const line& l : lines) {
        const double baseline = y + l.ascent;
        const double x0 = line_start(l, field);
        for (const placed_glyph& g : l.glyphs) {
            QPainterPath path;
            if (g.c != U' ' && faces[g.span].add(path, g.c, x0 + g.x, baseline)) {
                p.fillPath(path, paint(colours[g.span]));
                ++drawn;
            }
        }
        y += l.ascent + l.descent + field.leading;
    }
    p.restore();
    return drawn;
}

}  // namespace pixora
