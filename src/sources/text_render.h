// Rasterising the text source's message: a line of text drawn in white,
// without smoothing, onto a picture of exactly the lamp grid's size. Needs a
// QGuiApplication (fonts live in it).
#pragma once

#include <functional>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include "layout/records.h"

namespace pixora {

struct text_style {
    QString family;  // empty: the platform's default family
    int size = 15;   // points, as chosen in the size list
    bool bold = false;
};

// Sizes offered in the size list: 8 to 38 points.
inline constexpr int kMinTextSize = 8;
inline constexpr int kMaxTextSize = 38;

// Pixel height of a point size on a 96-dpi screen, rounded: the size the
// lamp grid sees, whatever the resolution of the monitor.
int text_pixel_size(int points);

QFont text_font(const text_style& style);

// The message as one line: every line break of the memo becomes a space.
QString one_line(const QString& text);

// How far the text reaches to the right of its start: the character count
// times the point size, or the drawn width when that is wider (CJK glyphs
// are wider than their point size, and their end must not be cut off).
int text_extent(const QString& line, const text_style& style);

// The picture of one tick: `size` pixels filled with `background`, the text
// drawn in opaque white with the top-left of its line at `top_left`.
QImage render_text(const QString& line, const text_style& style, QPoint top_left, QSize size,
                   argb background);

// The font family list: the installed families in the order given, skipping
// a name equal (ignoring case) to the one just before it.
QStringList font_family_list(const QStringList& installed);
QStringList installed_font_families();

// The index of the family a text starts in: one that draws Chinese, a sans
// rather than a monospaced or serif one; without any that draws Chinese, a
// sans one; the first when nothing is better. -1 for an empty list.
int default_text_family(const QStringList& families,
                        const std::function<bool(const QString&)>& draws_chinese);
// The same for the installed families, asking the font database.
int default_text_family(const QStringList& families);

}  // namespace pixora
