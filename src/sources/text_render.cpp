/*
 * Turns the text source's settings into pictures and measurements. text_font builds one
 * unsmoothed, fully hinted font from a text_style; render_text draws with it and text_extent
 * measures with it, so drawn and measured widths agree. one_line flattens the message before
 * either is used. The family helpers build the font list and pick a starting family by scoring
 * family names.
 */
#include "sources/text_render.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace pixora {

int text_pixel_size(int points) {
    // Points times 96/72, rounded to nearest by adding half of 72 before dividing; sizes below 1
    // count as 1. E.g. 8 points: 804 / 72 = 11.
    return (std::max(points, 1) * 96 + 36) / 72;
}

QFont text_font(const text_style& style) {
    QFont font;
    if (!style.family.isEmpty()) {
        font.setFamily(style.family);
    }
    font.setPixelSize(text_pixel_size(style.size));
    font.setBold(style.bold);
    // Lamps are either lit or not: smoothing would only add grey fringes
    // that the two-colour sampling turns into ragged edges.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString one_line(const QString& text) {
    QString line = text;
    // CRLF is replaced first, so a Windows line break gives one space, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

int text_extent(const QString& line, const text_style& style) {
    const qint64 estimate = qint64(line.size()) * style.size;
    const qint64 drawn = QFontMetrics(text_font(style)).horizontalAdvance(line);
    // The qint64 product does not overflow for long texts, and the cap at 2^30 keeps the result
    // inside an int.
    return int(std::min<qint64>(std::max(estimate, drawn), 1 << 30));
}

QImage render_text(const QString& line, const text_style& style, QPoint top_left, QSize size,
                   argb background) {
    QImage picture(size, QImage::Format_RGB32);
    // An unusable size, such as zero width, gives a null image, which is returned untouched.
    if (picture.isNull()) {
        return picture;
    }
    picture.fill(QColor::fromRgb(background));
    if (line.isEmpty()) {
        return picture;
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QFont font = text_font(style);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    // drawText places the baseline at the point, so adding the ascent puts the top of the line at
    // top_left.
    painter.drawText(QPoint(top_left.x(), top_left.y() + QFontMetrics(font).ascent()), line);
    return picture;
}

QStringList font_family_list(const QStringList& installed) {
    QStringList out;
    for (const QString& name : installed) {
        // Only a name just before is compared, so only adjacent duplicates go: "Arial", "arial"
        // gives "Arial", but "A", "B", "a" keeps all three.
        if (out.isEmpty() || out.back().compare(name, Qt::CaseInsensitive) != 0) {
            out.push_back(name);
        }
    }
    return out;
}

QStringList installed_font_families() {
    return font_family_list(QFontDatabase::families());
}

namespace {

int family_score(const QString& family, bool chinese) {
    const QString name = family.toLower();
    const bool mono = name.contains(QLatin1String("mono"));
    const bool sans = name.contains(QLatin1String("sans")) || name.contains(QLatin1String("hei")) ||
                      name.contains(QLatin1String("gothic"));
    const bool serif =
        !sans && (name.contains(QLatin1String("serif")) || name.contains(QLatin1String("song")) ||
                  name.contains(QLatin1String("ming")));
    // Chinese (8) outweighs all the rest together (4 + 2 + 1). E.g. "SimHei" drawing Chinese
    // scores 15, "DejaVu Sans Mono" without it 5. A sans name is never counted serif.
    return (chinese ? 8 : 0) + (sans ? 4 : 0) + (mono ? 0 : 2) + (serif ? 0 : 1);
}

}  // namespace

int default_text_family(const QStringList& families,
                        const std::function<bool(const QString&)>& draws_chinese) {
    int best = -1;
    int best_score = -1;
    for (int i = 0; i < families.size(); ++i) {
        const int score = family_score(families[i], draws_chinese(families[i]));
        // Strictly greater keeps the first of equal scores; with no families best stays -1.
        if (score > best_score) {
            best = i;
            best_score = score;
        }
    }
    return best;
}

int default_text_family(const QStringList& families) {
    return default_text_family(families, [](const QString& family) {
        return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
    });
}

}  // namespace pixora
