// The port rules of the known controller models and the lamp-type adjustment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/controller_params.h"

namespace pixora {

struct model_rule {
    const char* name;
    int ports;
    int max_pixels;       // the model's maximum pixels per port
    int port_points_max;  // range of the port-points box is 1..this
    // Slots per port for a port-points value v: the first step >= v, else the last.
    std::vector<int> slot_steps;
    int slots_for(int v) const;
};

// nullptr for a model name that matches no rule (compared exactly).
const model_rule* find_model_rule(std::string_view model);
const std::vector<model_rule>& model_rules();

// RGB unchanged; RGBW x -> trunc(3x/4); W x -> 3x.
int lamp_adjusted(int x, int lamp_type);

// Applies the model rule for port-points value v and the lamp-type adjustment
// to port_n, port_nmax and slots_per_port; false (nothing changed) for an unknown model.
bool apply_model_rule(std::string_view model, int v, project_params& params);

}  // namespace pixora
