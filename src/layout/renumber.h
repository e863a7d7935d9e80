// Keeps the invariant "the lamp at slot k of port p of controller i carries
// the address (i + 1, p, k)" and writes each lamp back into its grid cell.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "layout/controller.h"

namespace pixora {

using controller_list = std::vector<std::unique_ptr<TController_Class>>;

// Called with every renumbered lamp so the grid can store it at (dot_true.h, dot_true.w).
using cell_writer = std::function<void(const z_back_array_class&)>;

void renumber_controllers(controller_list& controllers, const cell_writer& write_cell);

}  // namespace pixora
