/*
 * Turns the stored pattern codes into walk patterns and visits the cells of a half-open block in
 * one of sixteen orders. walk_block maps rows or columns onto a shared line and cell pair, so one
 * loop serves both. The start corner decides whether the lines and the cells within the first line
 * run backward.
 */
#include "editing/walk_order.h"

namespace pixora {

// Any code outside 2..4, including 0 or a negative one, falls back to S by rows, the same as code
// 1.
walk_pattern pattern_of_code(int code) {
    switch (code) {
        case 2:
            return {walk_lines::cols, walk_shape::s};
        case 3:
            return {walk_lines::rows, walk_shape::z};
        case 4:
            return {walk_lines::cols, walk_shape::z};
        default:
            return {walk_lines::rows, walk_shape::s};
    }
}

void walk_block(const cell_block& block, walk_pattern pattern, walk_corner corner,
                const std::function<bool(std::int64_t, std::int64_t)>& visit) {
    if (block.empty()) {
        return;
    }
    const bool from_right = corner == walk_corner::right_top || corner == walk_corner::right_bottom;
    const bool from_bottom =
        corner == walk_corner::left_bottom || corner == walk_corner::right_bottom;
    const bool by_rows = pattern.lines == walk_lines::rows;
    // Lines run across the block along one axis; cells run along the other.
    const std::int64_t line_lo = by_rows ? block.top : block.left;
    const std::int64_t line_hi = by_rows ? block.bottom : block.right;
    const std::int64_t cell_lo = by_rows ? block.left : block.top;
    const std::int64_t cell_hi = by_rows ? block.right : block.bottom;
    // Example: S by rows from right_bottom gives lines_backward and first_backward both true, so
    // the bottom row runs right to left and the row above it runs left to right.
    const bool lines_backward = by_rows ? from_bottom : from_right;
    const bool first_backward = by_rows ? from_right : from_bottom;
    const std::int64_t line_count = line_hi - line_lo;
    const std::int64_t cell_count = cell_hi - cell_lo;
    for (std::int64_t n = 0; n < line_count; ++n) {
        const std::int64_t line = lines_backward ? line_hi - 1 - n : line_lo + n;
        const bool backward =
            pattern.shape == walk_shape::s && n % 2 == 1 ? !first_backward : first_backward;
        for (std::int64_t m = 0; m < cell_count; ++m) {
            const std::int64_t cell = backward ? cell_hi - 1 - m : cell_lo + m;
            const bool go_on = by_rows ? visit(line, cell) : visit(cell, line);
            if (!go_on) {
                return;
            }
        }
    }
}

}  // namespace pixora
