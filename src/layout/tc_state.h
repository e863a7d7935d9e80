// Tool mode and pointer-gesture state of one canvas.
#pragma once

#include <array>

#include "layout/records.h"

namespace pixora {

class Tc_state {
  public:
    Tc_state();

    void set_key_down(key_lock tool) { d_keyState = tool; }
    key_lock get_key_value() const { return d_keyState; }

    // key 0 resets both button slots; key 1 or 2 replaces that slot.
    void set_mouse(const mouse_state_class& state);
    mouse_state_class get_mouse(int key) const;

    void set_auto_layer_type_fx(int v) { auto_layer_type = v; }
    int get_auto_layer_type_fx() const { return auto_layer_type; }
    void set_mk_port_dir(int v) { mk_port_dir = v; }
    int get_mk_port_dir() const { return mk_port_dir; }

  private:
    void reset_slots();

    key_lock d_keyState = key_lock::k_null;
    int auto_layer_type = 0;
    int mk_port_dir = 0;
    std::array<mouse_state_class, 2> mouse_state_list;
};

}  // namespace pixora
