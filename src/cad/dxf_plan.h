// What a DXF drawing turns into: the grid size, the controllers and, for
// every port that receives lamps, its lamps' cells in pixel order.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/dxf_records.h"
#include "layout/controller_params.h"
#include "project/language.h"

namespace pixora {

struct dxf_port_plan {
    int controller = 0;  // list index, 0-based
    int port = 0;
    std::vector<dxf_cir1> lamps;  // slot j holds lamps[j]
};

struct dxf_plan {
    int rows = 0;
    int cols = 0;
    int controllers = 0;                // tcontroller_n
    bool controller_mode = false;       // every label with lamps names its controller
    int slots_per_port = 0;             // port list length of the new controllers
    std::vector<dxf_port_plan> ports;   // by controller, then port
    std::vector<dxf_message> messages;  // truncation notices, in label order
    std::size_t lamp_count() const;
};

// Controller numbers a label may name, like the port numbers 1 to 1024.
constexpr int kMaxDxfControllers = 1024;
constexpr int kMaxDxfPort = 1024;

// Controllers and lamps from the labels that received lamps (in file order).
// A later label naming the same port overwrites the slots an earlier one
// filled, so only the final owner of each slot becomes a lamp.
void plan_lamps(const std::vector<dxf_txt>& d_txt1, const project_params& params, language lang,
                dxf_plan& plan);

}  // namespace pixora
