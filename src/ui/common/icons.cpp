/*
 * Draws the application's icons with QPainter on a 32 by 32 unit grid, scaled to the requested
 * pixel size, so every icon is built from vector shapes. Each icon_kind maps to one draw function
 * in kDrawers by its enum position. icon_pixmap picks that function for one size, and make_icon
 * gathers four sizes into one QIcon. walk_picture draws a different kind of picture: the order in
 * which walk_block visits a 4 by 4 block of cells, shown as a polyline through the cell centres,
 * with a dot on each cell and a larger magenta dot on the first.
 */
#include "ui/common/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

#include "editing/walk_order.h"

namespace pixora::ui {

namespace {

// Every icon is drawn on a 32 x 32 grid and scaled.
const QColor kInk(215, 220, 228);
const QColor kAccent(88, 172, 255);
const QColor kWarm(255, 170, 60);
const QColor kRed(235, 80, 80);

// Widths are in grid units, so the default of 2.2 becomes 1.1 pixels in a 16-pixel icon.
QPen pen(const QColor& c, qreal w = 2.2) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Both barbs start at the tip and run 6 units back toward from, turned 35 degrees to either side.
// For a tip at (29,16) coming from (11,16), the direction is 180 degrees, so the barbs point at
// 215 and 145 degrees.
void arrow_head(QPainter& p, QPointF tip, QPointF from) {
    const QLineF dir(tip, from);
    QLineF a = dir;
    a.setLength(6);
    a.setAngle(dir.angle() + 35);
    QLineF b = dir;
    b.setLength(6);
    b.setAngle(dir.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void page(QPainter& p, QRectF r) {
    p.drawRect(r);
}

// Places n by n dots, each centred in its own cell of area. For n 3 over a 20-unit area, the cells
// are about 6.67 units wide and the first centre is 3.33 units in from the edge.
void dots(QPainter& p, int n, QRectF area, const QColor& c) {
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    const qreal sx = area.width() / n;
    const qreal sy = area.height() / n;
    for (int r = 0; r < n; ++r) {
        for (int k = 0; k < n; ++k) {
            p.drawEllipse(QPointF(area.left() + sx * (k + 0.5), area.top() + sy * (r + 0.5)), 1.8,
                          1.8);
        }
    }
    // The brush is cleared so that later shapes are drawn unfilled. The pen is left as NoPen, so
    // callers set a new pen before drawing lines.
    p.setBrush(Qt::NoBrush);
}

void draw_system(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawEllipse(QPointF(16, 16), 6, 6);
    // Draws eight spokes at 45-degree steps. Each spoke is 13 units long, and only its outer 30
    // percent is drawn, from radius 9.1 to 13, which stays clear of the ring of radius 6.
    for (int k = 0; k < 8; ++k) {
        QLineF spoke(QPointF(16, 16), QPointF(16, 3));
        spoke.setAngle(k * 45.0);
        spoke.setLength(13);
        p.drawLine(QLineF(spoke.pointAt(0.7), spoke.p2()));
    }
}

void draw_centre(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.drawLine(QPointF(16, 2), QPointF(16, 10));
    p.drawLine(QPointF(16, 22), QPointF(16, 30));
    p.drawLine(QPointF(2, 16), QPointF(10, 16));
    p.drawLine(QPointF(22, 16), QPointF(30, 16));
    // The pen set above is kept while the accent brush fills the small centre dot.
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
}

void draw_copy(QPainter& p) {
    p.setPen(pen(kInk));
    page(p, QRectF(5, 4, 15, 18));
    // The second page is drawn after the first with a dark fill, so it hides the part of the first
    // page it overlaps.
    p.setBrush(QColor(40, 48, 60));
    p.setPen(pen(kAccent));
    page(p, QRectF(12, 10, 15, 18));
}

void draw_cut(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawEllipse(QPointF(9, 24), 4, 4);
    p.drawEllipse(QPointF(23, 24), 4, 4);
    p.drawLine(QPointF(11, 21), QPointF(23, 4));
    p.drawLine(QPointF(21, 21), QPointF(9, 4));
}

void draw_paste(QPainter& p) {
    p.setPen(pen(kInk));
    page(p, QRectF(6, 6, 20, 23));
    p.setPen(pen(kAccent));
    p.drawRect(QRectF(11, 3, 10, 6));
    p.setPen(pen(kInk, 1.6));
    for (int y : {15, 20, 25}) {
        p.drawLine(QPointF(10, y), QPointF(22, y));
    }
}

void draw_turn(QPainter& p, bool back) {
    p.setPen(pen(kInk));
    QPainterPath path;
    // s mirrors the shape horizontally. With back set, s is 1 and the arrow tip sits at x 6,
    // pointing left; for redo, s is -1 and the tip sits at x 26.
    const qreal s = back ? 1 : -1;
    path.moveTo(16 - 9 * s, 12);
    path.lineTo(16 + 3 * s, 12);
    path.cubicTo(16 + 13 * s, 12, 16 + 13 * s, 26, 16 + 3 * s, 26);
    path.lineTo(16 - 5 * s, 26);
    p.drawPath(path);
    p.setPen(pen(kAccent));
    arrow_head(p, QPointF(16 - 10 * s, 12), QPointF(16, 12));
}

void draw_undo(QPainter& p) {
    draw_turn(p, true);
}
void draw_redo(QPainter& p) {
    draw_turn(p, false);
}

void draw_document_arrow(QPainter& p, bool in) {
    p.setPen(pen(kInk));
    QPainterPath doc;
    doc.moveTo(8, 3);
    doc.lineTo(20, 3);
    doc.lineTo(26, 9);
    doc.lineTo(26, 29);
    doc.lineTo(8, 29);
    doc.closeSubpath();
    p.drawPath(doc);
    p.drawEllipse(QPointF(14, 21), 3, 3);
    p.drawEllipse(QPointF(20, 15), 3, 3);
    // An import uses the accent colour with the tip at (13,11), pointing into the page; an export
    // uses the warm colour with the tip at (2,11), pointing out of it.
    p.setPen(pen(in ? kAccent : kWarm));
    const QPointF a(2, 11), b(13, 11);
    p.drawLine(in ? a : b, in ? b : a);
    arrow_head(p, in ? b : a, in ? a : b);
}

void draw_import_cad(QPainter& p) {
    draw_document_arrow(p, true);
}
void draw_export_cad(QPainter& p) {
    draw_document_arrow(p, false);
}

void draw_add(QPainter& p) {
    dots(p, 3, QRectF(3, 3, 20, 20), kInk);
    p.setPen(pen(kAccent, 3));
    p.drawLine(QPointF(24, 17), QPointF(24, 30));
    p.drawLine(QPointF(17.5, 23.5), QPointF(30.5, 23.5));
}

void draw_module(QPainter& p) {
    p.setPen(pen(kAccent));
    p.drawRect(QRectF(4, 4, 24, 24));
    dots(p, 4, QRectF(5, 5, 22, 22), kInk);
}

void draw_select(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(9, 4);
    arrow.lineTo(9, 26);
    arrow.lineTo(14, 21);
    arrow.lineTo(18, 29);
    arrow.lineTo(21, 27.5);
    arrow.lineTo(17, 20);
    arrow.lineTo(24, 20);
    arrow.closeSubpath();
    p.setPen(pen(kInk, 1.8));
    p.setBrush(QColor(40, 48, 60));
    p.drawPath(arrow);
}

void draw_select_all(QPainter& p) {
    QPen dash = pen(kAccent, 2);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.drawRect(QRectF(3, 3, 26, 26));
    dots(p, 3, QRectF(6, 6, 20, 20), kInk);
}

void draw_mirror(QPainter& p) {
    p.setPen(pen(kInk, 1.5));
    p.drawLine(QPointF(16, 2), QPointF(16, 30));
    p.setPen(pen(kInk));
    p.drawPolygon(QPolygonF({QPointF(13, 7), QPointF(13, 25), QPointF(3, 25)}));
    p.setPen(pen(kAccent));
    p.drawPolygon(QPolygonF({QPointF(19, 7), QPointF(19, 25), QPointF(29, 25)}));
}

void draw_del(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawLine(QPointF(6, 8), QPointF(26, 8));
    p.drawRect(QRectF(13, 4, 6, 4));
    p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(10, 29), QPointF(22, 29), QPointF(24, 8)}));
    p.setPen(pen(kRed, 2));
    p.drawLine(QPointF(13, 13), QPointF(19, 24));
    p.drawLine(QPointF(19, 13), QPointF(13, 24));
}

void draw_about(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(pen(kAccent, 3));
    p.drawPoint(QPointF(16, 9.5));
    p.drawLine(QPointF(16, 14), QPointF(16, 23));
}

void draw_show_all(QPainter& p) {
    p.setPen(pen(kInk));
    // Each triple of points draws one corner bracket, going round the four corners of the grid.
    for (const auto& [a, b, c] :
         {std::array<QPointF, 3>{QPointF(3, 10), QPointF(3, 3), QPointF(10, 3)},
          {QPointF(22, 3), QPointF(29, 3), QPointF(29, 10)},
          {QPointF(29, 22), QPointF(29, 29), QPointF(22, 29)},
          {QPointF(10, 29), QPointF(3, 29), QPointF(3, 22)}}) {
        p.drawPolyline(QPolygonF({a, b, c}));
    }
    p.setPen(pen(kAccent));
    p.drawRect(QRectF(10, 10, 12, 12));
}

void draw_doubling(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawRect(QRectF(3, 7, 10, 18));
    p.drawRect(QRectF(7, 11, 10, 18));
    p.setPen(pen(kAccent, 2.6));
    p.drawLine(QPointF(20, 12), QPointF(29, 21));
    p.drawLine(QPointF(29, 12), QPointF(20, 21));
}

void draw_area(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.setPen(pen(kAccent));
    p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(6, 6), QPointF(6, 26), QPointF(10, 26)}));
    p.drawPolyline(QPolygonF({QPointF(22, 6), QPointF(26, 6), QPointF(26, 26), QPointF(22, 26)}));
}

void draw_video(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawRect(QRectF(3, 7, 26, 18));
    // Draws a row of film holes at x 6, 11, 16, 21 and 26, along both the top and the bottom edge.
    for (int x = 6; x < 29; x += 5) {
        p.drawPoint(QPointF(x, 10));
        p.drawPoint(QPointF(x, 22));
    }
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(13, 12), QPointF(13, 20), QPointF(20, 16)}));
}

void draw_screen(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawRect(QRectF(3, 4, 26, 18));
    p.drawLine(QPointF(16, 22), QPointF(16, 27));
    p.drawLine(QPointF(10, 28), QPointF(22, 28));
    QPen dash = pen(kAccent, 1.6);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.drawRect(QRectF(8, 8, 12, 9));
}

void draw_effect(QPainter& p) {
    QPolygonF star;
    // Builds the ten star points by alternating radius 13 and 5.5 every 36 degrees. The first
    // point is at 90 degrees, which QLineF takes as straight up.
    for (int k = 0; k < 10; ++k) {
        QLineF ray(QPointF(16, 16), QPointF(16, 0));
        ray.setAngle(90 + k * 36.0);
        ray.setLength(k % 2 == 0 ? 13 : 5.5);
        star << ray.p2();
    }
    // The gradient coordinates are in grid units because the painter is already scaled, so the
    // gradient runs corner to corner at every icon size.
    QLinearGradient g(0, 0, 32, 32);
    g.setColorAt(0, kRed);
    g.setColorAt(0.5, QColor(80, 220, 120));
    g.setColorAt(1, kAccent);
    p.setBrush(g);
    p.setPen(pen(kInk, 1.2));
    p.drawPolygon(star);
}

void draw_text(QPainter& p) {
    p.setPen(pen(kInk, 3));
    p.drawLine(QPointF(7, 6), QPointF(25, 6));
    p.drawLine(QPointF(16, 6), QPointF(16, 27));
    p.setPen(pen(kAccent, 2));
    p.drawLine(QPointF(11, 27), QPointF(21, 27));
}

void draw_stop(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(kRed);
    p.drawRect(QRectF(8, 8, 16, 16));
}

void draw_play(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(QColor(80, 210, 120));
    p.drawPolygon(QPolygonF({QPointF(9, 6), QPointF(9, 26), QPointF(26, 16)}));
}

void draw_sd_card(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(QColor(40, 48, 60));
    p.drawPolygon(QPolygonF(
        {QPointF(7, 3), QPointF(21, 3), QPointF(26, 8), QPointF(26, 29), QPointF(7, 29)}));
    p.setPen(pen(kWarm, 2));
    // Draws four contacts, at x 11, 14, 17 and 20.
    for (int x = 11; x <= 21; x += 3) {
        p.drawLine(QPointF(x, 6), QPointF(x, 11));
    }
    p.setPen(pen(kAccent, 2));
    p.drawText(QRectF(7, 14, 19, 14), Qt::AlignCenter, QStringLiteral("SD"));
}

void draw_new_project(QPainter& p) {
    p.setPen(pen(kInk));
    page(p, QRectF(6, 3, 18, 25));
    dots(p, 3, QRectF(8, 6, 14, 14), kInk);
    p.setPen(pen(kAccent, 3));
    p.drawLine(QPointF(24, 18), QPointF(24, 30));
    p.drawLine(QPointF(18, 24), QPointF(30, 24));
}

void draw_open_project(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(27, 11),
                             QPointF(27, 26), QPointF(3, 26)}));
    p.setPen(pen(kAccent));
    p.setBrush(QColor(40, 48, 60));
    p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(30, 15), QPointF(27, 26), QPointF(3, 26)}));
}

void draw_exit(QPainter& p) {
    p.setPen(pen(kInk));
    p.drawPolyline(QPolygonF({QPointF(18, 8), QPointF(18, 4), QPointF(5, 4), QPointF(5, 28),
                              QPointF(18, 28), QPointF(18, 24)}));
    p.setPen(pen(kRed));
    p.drawLine(QPointF(11, 16), QPointF(29, 16));
    arrow_head(p, QPointF(29, 16), QPointF(11, 16));
}

using draw_fn = void (*)(QPainter&);

// In the order of icon_kind.
constexpr std::array<draw_fn, 29> kDrawers = {
    draw_system,   draw_centre,      draw_copy,         draw_cut,   draw_paste,
    draw_undo,     draw_redo,        draw_import_cad,   draw_add,   draw_module,
    draw_select,   draw_select_all,  draw_mirror,       draw_del,   draw_about,
    draw_show_all, draw_doubling,    draw_area,         draw_video, draw_screen,
    draw_effect,   draw_text,        draw_stop,         draw_play,  draw_export_cad,
    draw_sd_card,  draw_new_project, draw_open_project, draw_exit,
};
// This check catches a table of the wrong length, but not two entries in the wrong order.
static_assert(kDrawers.size() == static_cast<std::size_t>(icon_kind::exit) + 1);

// A new QPixmap's contents are undefined, so it is filled transparent before anything is drawn on
// it.
QPixmap blank(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace

QPixmap icon_pixmap(icon_kind kind, int size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    kDrawers[static_cast<std::size_t>(kind)](p);
    return pm;
}

QIcon make_icon(icon_kind kind) {
    QIcon icon;
    // Four pixmap sizes let QIcon pick the closest one for each place the icon is shown.
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(icon_pixmap(kind, size));
    }
    return icon;
}

QPixmap walk_picture(int pattern_code, int corner_code, int size) {
    constexpr int kCells = 4;
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // On the canvas's dark blue, as the lamps appear there.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 36));
    // The corner radius is a tenth of the size, for example 4.8 pixels at size 48.
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 10.0, size / 10.0);
    // At size 48, step is 12 and the cell centres fall at 6, 18, 30 and 42.
    const qreal step = size / static_cast<qreal>(kCells);
    const auto centre = [&](std::int64_t r, std::int64_t c) {
        return QPointF((c + 0.5) * step, (r + 0.5) * step);
    };
    QPolygonF path;
    // The lambda appends each visited cell's centre in visiting order. corner_code is cast
    // straight to walk_corner, and pattern_code goes through pattern_of_code.
    walk_block({0, 0, kCells, kCells}, pattern_of_code(pattern_code),
               static_cast<walk_corner>(corner_code), [&](std::int64_t r, std::int64_t c) {
                   path << centre(r, c);
                   return true;
               });
    // The line width is size/24 but never less than 1 pixel; at size 48 it is 2.
    p.setPen(QPen(kAccent, std::max(1.0, size / 24.0)));
    p.drawPolyline(path);
    p.setPen(Qt::NoPen);
    // The dot radius is step/6 but never less than 1.5; with a step of 12 it is 2.
    const qreal radius = std::max(1.5, step / 6);
    p.setBrush(kInk);
    for (const QPointF& pt : path) {
        p.drawEllipse(pt, radius, radius);
    }
    // path.front() needs at least one point; when the walk visits no cell, only the background and
    // nothing else is drawn.
    if (!path.isEmpty()) {
        p.setBrush(QColor(255, 0, 255));  // the first lamp of a port is magenta
        p.drawEllipse(path.front(), radius * 1.6, radius * 1.6);
    }
    return pm;
}

}  // namespace pixora::ui
