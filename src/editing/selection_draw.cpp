/*
 * Provides drawing and cell helpers for the selection code: it turns cell positions into surface
 * pixels, outlines a lamp on the overlay, and resets a cell to empty.
 */
#include "editing/selection_internal.h"

namespace pixora {

point_i absolute(const lamp_grid& g, point_f dot) {
    const auto lt = g.get_p_zcanvas().left_top;
    return {static_cast<int>(lt.x + dot.x), static_cast<int>(lt.y + dot.y)};
}

void white_square(const lamp_grid& g, const bitmap_view& overlay, point_i c) {
    const auto& z = g.get_p_zcanvas();
    // The half-side is cir_size scaled by suofang and truncated, so 6 × 1.5 gives 9, an 18-pixel
    // square centred on c.
    const int r = static_cast<int>(z.cir_size * z.suofang);
    constexpr argb kWhite = make_argb(255, 255, 255);
    g.DrawLine(overlay, {c.x - r, c.y - r}, {c.x - r, c.y + r}, kWhite);
    g.DrawLine(overlay, {c.x - r, c.y - r}, {c.x + r, c.y - r}, kWhite);
    g.DrawLine(overlay, {c.x + r, c.y - r}, {c.x + r, c.y + r}, kWhite);
    g.DrawLine(overlay, {c.x - r, c.y + r}, {c.x + r, c.y + r}, kWhite);
}

void clear_cell(lamp_grid& g, std::int64_t row, std::int64_t col) {
    auto& cell = g.cell(row, col);
    cell.has_cir = false;
    cell.sel_bool = false;
    cell.Invalid = false;
    // With -1 in every field of the address, controller_of finds no controller for the cell.
    cell.t_array_num = {-1, -1, -1};
}

}  // namespace pixora
