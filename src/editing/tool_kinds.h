// Groups of design-canvas tools.
#pragma once

#include "layout/records.h"

namespace pixora {

inline bool is_add_tool(key_lock t) {
    return t >= key_lock::k_add_m1 && t <= key_lock::k_add_m4;
}

// Pattern code 1..4 of an add tool.
inline int add_pattern_code(key_lock t) {
    return static_cast<int>(t) - static_cast<int>(key_lock::k_add_m1) + 1;
}

// The block and band tools draw a rubber band between their two clicks.
inline bool draws_band(key_lock t, int key_type) {
    return is_add_tool(t) || ((t == key_lock::k_select || t == key_lock::k_del) && key_type == 2);
}

}  // namespace pixora
