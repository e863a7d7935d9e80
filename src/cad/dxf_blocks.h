// Blocks and their references: lamps drawn once as a block (a circle, often
// with other lines) and placed many times by INSERT entities, each with its
// own position, scale and rotation.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cad/dxf_records.h"

namespace pixora {

struct dxf_insert {
    std::string block;
    double x = 0;  // insertion point
    double y = 0;
    double sx = 1;  // scale
    double sy = 1;
    double rotation = 0;    // degrees, counter-clockwise
    bool mirrored = false;  // the extrusion points down: x is mirrored
    int cols = 1;           // an array insert (MINSERT): columns and rows,
    int rows = 1;           // so far apart before the rotation
    double col_gap = 0;
    double row_gap = 0;
};

// What becomes lamps, in drawing order: a circle or ellipse, or a block reference.
using dxf_lamp_source = std::variant<dxf_cir, dxf_insert>;

struct dxf_block {
    double base_x = 0;  // the block's base point, placed at the insertion point
    double base_y = 0;
    std::vector<dxf_lamp_source> lamps;
};

}  // namespace pixora
