// A grid cell an edit changed, with its record from before the edit.
#pragma once

#include <cstddef>

#include "layout/records.h"

namespace pixora {

struct changed_cell {
    std::size_t index = 0;  // row-major place in the grid
    z_back_array_class before;
};

// The same without a copy of the record: `before` points into the grid's
// record of its changes and holds until the grid forgets or reverts them.
struct cell_change {
    std::size_t index = 0;
    const z_back_array_class* before = nullptr;
};

}  // namespace pixora
