// A grid cell an edit changed, with its record from before the edit.
#pragma once

#include <cstddef>

#include "layout/records.h"

namespace pixora {

struct changed_cell {
    std::size_t index = 0;  // row-major place in the grid
    z_back_array_class before;
};

}  // namespace pixora
