/*
 * Builds frame targets bound to a workspace's open project: the save path, grid shape, channel
 * mode and counters are copied in, and the database and the still-open check are lambdas that hold
 * the workspace by reference, so the workspace must outlive the target.
 */
#include "sources/workspace_target.h"

#include "editing/workspace.h"
#include "sources/source_error.h"
#include "sources/source_messages.h"

namespace pixora {

frame_grid frame_grid_of(workspace& ws) {
    return frame_grid{ws.grid().rows(), ws.grid().cols()};
}

frame_target frame_target_for(workspace& ws, int mode, frames_view* view) {
    if (!ws.has_project()) {
        throw source_error(fill_all(source_text::no_project, {}));
    }
    frame_target t;
    t.project_folder = ws.p_savepath();
    t.grid = frame_grid_of(ws);
    t.list_RGBWY_p = mode;
    t.counters = &ws.counters();
    t.view = view;
    t.database = [&ws]() -> sqlite_db& { return ws.project_db().db(); };
    // The save file name and grid shape are captured now; each later check compares them with the
    // live workspace, so another project, a closed project or a new grid shape makes the check
    // false.
    t.still_open = [&ws, file = ws.p_save_filename(), rows = t.grid.h(), cols = t.grid.w()] {
        const frame_grid now = frame_grid_of(ws);
        return ws.has_project() && ws.p_save_filename() == file && now.h() == rows &&
               now.w() == cols;
    };
    return t;
}

frame_target frame_target_for(workspace& ws, frames_view* view) {
    // Uses the design canvas's current channel mode.
    return frame_target_for(ws, ws.design_surface().get_canvas().list_RGBWY_p, view);
}

}  // namespace pixora
