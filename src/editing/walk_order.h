// The sixteen walking orders of a block: lines are rows or columns, the walk
// starts at one corner, and S patterns turn back at the end of every line
// while Z patterns start every line from the same side.
#pragma once

#include <cstdint>
#include <functional>

namespace pixora {

enum class walk_lines : std::uint8_t { rows, cols };
enum class walk_shape : std::uint8_t { s, z };
// Corner codes as stored in auto_layer_type: 1 left-top, 2 right-top,
// 3 left-bottom, 4 right-bottom.
enum class walk_corner : std::uint8_t {
    left_top = 1,
    right_top = 2,
    left_bottom = 3,
    right_bottom = 4
};

struct walk_pattern {
    walk_lines lines;
    walk_shape shape;
};

// Pattern codes of the add menu and the module dialog: 1 S by rows,
// 2 S by columns, 3 Z by rows, 4 Z by columns.
walk_pattern pattern_of_code(int code);

// Half-open block: rows [top, bottom), columns [left, right).
struct cell_block {
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t bottom = 0;
    std::int64_t right = 0;
    bool empty() const { return top >= bottom || left >= right; }
};

// Calls visit(row, col) for every cell of the block in walking order; stops
// early when visit returns false.
void walk_block(const cell_block& block, walk_pattern pattern, walk_corner corner,
                const std::function<bool(std::int64_t, std::int64_t)>& visit);

}  // namespace pixora
