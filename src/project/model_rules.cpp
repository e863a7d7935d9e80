/*
 * Holds the fixed table of controller model rules and derives a project's port count, per-port
 * pixel maximum and slots per port from a model name, a port-points value and the lamp type.
 */
#include "project/model_rules.h"

namespace pixora {

int model_rule::slots_for(int v) const {
    // Steps are ascending, so the first that fits is the smallest: for QK-SD-1, v=700 gives 1024
    // and v=3000 gives the last, 2048.
    for (int step : slot_steps) {
        if (v <= step) {
            return step;
        }
    }
    return slot_steps.back();
}

const std::vector<model_rule>& model_rules() {
    // Built once on first call; pointers returned by find_model_rule stay valid for the rest of
    // the program.
    static const std::vector<model_rule> rules = {
        {"QK-LINK-1", 1, 512, 512, {256, 512}},
        {"QK-SD-1", 1, 2048, 2048, {512, 1024, 2048}},
        {"QK-SD-2", 2, 2048, 2048, {512, 1024, 2048}},
        {"QK-SD-4", 4, 1024, 1024, {512, 1024}},
        {"QK-SD-8", 8, 1024, 1024, {512, 1024}},
        {"QK-SD-8N", 8, 1024, 1024, {512, 1024}},
    };
    return rules;
}

const model_rule* find_model_rule(std::string_view model) {
    for (const auto& r : model_rules()) {
        if (model == r.name) {
            return &r;
        }
    }
    return nullptr;
}

int lamp_adjusted(int x, int lamp_type) {
    switch (lamp_type) {
        case static_cast<int>(lamp_type::rgbw):
            // Integer division truncates: 1024 gives 768, 510 gives 382.
            return 3 * x / 4;
        case static_cast<int>(lamp_type::w):
            return 3 * x;
        default:
            return x;
    }
}

bool apply_model_rule(std::string_view model, int v, project_params& params) {
    const model_rule* rule = find_model_rule(model);
    if (rule == nullptr) {
        return false;
    }
    // Reached only after a rule was found, so an unknown model leaves every field of params as it
    // was.
    params.port_n = rule->ports;
    params.port_nmax = lamp_adjusted(rule->max_pixels, params.lamp_kind);
    params.slots_per_port = lamp_adjusted(rule->slots_for(v), params.lamp_kind);
    return true;
}

}  // namespace pixora
