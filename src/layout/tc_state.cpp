/*
 * Keeps one gesture record per mouse button: key 1 goes in slot 0 and key 2 in slot 1, and any
 * other nonzero key throws out_of_range.
 */
#include "layout/tc_state.h"

#include <stdexcept>
#include <string>

namespace pixora {

Tc_state::Tc_state() {
    reset_slots();
}

void Tc_state::reset_slots() {
    // Resetting leaves slot 0 with key 0 and slot 1 with key 1, both with no clicks and no
    // gesture.
    for (int i = 0; i < 2; ++i) {
        mouse_state_list[i] = mouse_state_class{i, 0, 0};
    }
}

void Tc_state::set_mouse(const mouse_state_class& state) {
    if (state.key == 0) {
        reset_slots();
        return;
    }
    if (state.key < 1 || state.key > 2) {
        throw std::out_of_range("mouse button slot " + std::to_string(state.key));
    }
    mouse_state_list[state.key - 1] = state;
}

mouse_state_class Tc_state::get_mouse(int key) const {
    if (key < 1 || key > 2) {
        throw std::out_of_range("mouse button slot " + std::to_string(key));
    }
    return mouse_state_list[key - 1];
}

}  // namespace pixora
