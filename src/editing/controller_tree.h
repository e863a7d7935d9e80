// The controller/port tree of the design page, the choice of where new lamps
// go, selection by tree and the wiring lines drawn on the canvas.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

struct tree_controller {
    std::string text;                // e.g. "QK-SD-8[2]"
    std::vector<std::string> ports;  // e.g. "端口3:120点"
};

// Where the next wired lamp goes: the current controller's fill cursor, as
// tree positions (controller index, port index); nullopt without controllers.
struct tree_place {
    int controller = 0;
    int port = 0;
    friend bool operator==(const tree_place&, const tree_place&) = default;
};
std::optional<tree_place> next_lamp_place(workspace& ws);

// Rebuilds the tree texts from the controllers.
std::vector<tree_controller> re_tree(workspace& ws);

// Choosing a port item: that controller becomes current, lamps continue at
// the end of the port, and the port's lamps are selected.
void choose_port_item(workspace& ws, int controller, int port);
// Choosing a controller item: lamps continue at the end of its last used
// port, and all its lamps are selected.
void choose_controller_item(workspace& ws, int controller);

void set_tree_select_port_cir(workspace& ws, int port);
void set_tree_select_cir(workspace& ws);

// Lines from every lamp to the next one of its port. A segment touching a
// selected lamp is drawn white when both hints are -1, else left out.
void draw_wiring_lines(workspace& ws, const bitmap_view& bmp, int hint_a, int hint_b);

}  // namespace pixora
