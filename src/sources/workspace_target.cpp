#include "sources/workspace_target.h"

#include "editing/workspace.h"

namespace pixora {

frame_target frame_target_for(workspace& ws, int mode, frames_view* view) {
    frame_target t;
    t.project_folder = ws.p_savepath();
    t.grid = frame_grid{ws.z_pbackdot().rows(), ws.z_pbackdot().cols()};
    t.list_RGBWY_p = mode;
    t.counters = &ws.counters();
    t.view = view;
    return t;
}

frame_target frame_target_for(workspace& ws, frames_view* view) {
    return frame_target_for(ws, ws.z_pdata().get_canvas().list_RGBWY_p, view);
}

}  // namespace pixora
