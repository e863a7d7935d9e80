// The DXF import into the open project: read and convert the drawing first,
// then replace the layout, so a drawing that cannot be used leaves the layout
// as it was. The caller rebuilds the controller tree and redraws afterwards.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "cad/dxf_class.h"
#include "cad/dxf_plan.h"
#include "cad/dxf_records.h"

namespace pixora {

class workspace;

struct dxf_import_result {
    bool replaced = false;              // the layout now is the drawing's
    std::vector<dxf_message> messages;  // to show in order, in the workspace's language
    int rows = 0;
    int cols = 0;
    int controllers = 0;
    std::size_t lamps = 0;
};

// Imports `file`. Circles below a diameter of 1.0 (or none at all) leave the
// layout untouched and return the warnings; a drawing that cannot be read or
// used, or that gives no lamp, throws dxf_error (naming the file line where
// there is one), also leaving the layout, the frames and the undo states
// untouched. On success the grid file, its size, the slots per port, the port
// counts and the frames set aside are stored in the project as one step.
dxf_import_result opendxf(workspace& ws, const std::filesystem::path& file,
                          const dxf_progress& progress = {});

// Replaces the workspace's layout with a converted drawing and stores it as
// one step; if storing fails, nothing changes. When the grid changes size,
// the frames made for the old size are moved aside in the "dat" folder and
// the counters start again; `notices` hears so.
void apply_dxf_plan(workspace& ws, const dxf_plan& plan,
                    std::vector<dxf_message>* notices = nullptr);

}  // namespace pixora
