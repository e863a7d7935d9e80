#include "layout/records.h"

namespace pixora {

// Sets position, grid cell and address all to -1, so is_empty_slot holds.
z_back_array_class empty_slot() {
    z_back_array_class s;
    s.dot = {-1.0f, -1.0f};
    s.dot_true = {-1, -1};
    s.t_array_num = {-1, -1, -1};
    return s;
}

}  // namespace pixora
