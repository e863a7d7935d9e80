// Records of a drawing as the DXF import reads it: chain lines, lamp circles
// and the text labels that name ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixora {

struct dxf_line {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool valid = false;
};

// Centre of a circle or an ellipse, and the circle's radius (0 for an
// ellipse): a chain end within the radius touches the lamp.
struct dxf_cir {
    double x = 0;
    double y = 0;
    double r = 0;
};

// A lamp's grid cell: x = column, y = row.
struct dxf_cir1 {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const dxf_cir1&, const dxf_cir1&) = default;
};

// A text of the drawing, read as a port label.
struct dxf_txt {
    std::int32_t c = -1;  // controller number, -1 when the text names none
    std::int32_t p = -1;  // port number, -1 when the text names none
    std::string txt;
    double x = 0;  // insertion point
    double y = 0;
    std::vector<dxf_line> line;   // the chain found for the label
    std::vector<dxf_cir1> cir;    // the label's lamps in chain order
    std::size_t source_line = 0;  // file line of the entity, for messages
};

// A message for the user: the window title to show with it (may be empty) and its text.
struct dxf_message {
    std::string title;
    std::string text;
    friend bool operator==(const dxf_message&, const dxf_message&) = default;
};

}  // namespace pixora
