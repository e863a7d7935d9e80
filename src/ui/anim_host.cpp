#include "ui/anim_host.h"

namespace pixora::ui {

namespace {

// The shape of the project's frames: rows and columns of the design canvas.
frame_grid project_frame_grid(workspace& ws) {
    const z_canvas_class c = ws.z_pdata().get_canvas();
    return frame_grid(c.h, c.w);
}

}  // namespace

int channel_mode(workspace& ws) {
    return ws.z_pdata().get_canvas().list_RGBWY_p;
}

void set_channel_mode(workspace& ws, std::uint8_t mode) {
    z_canvas_class c = ws.z_pdata().get_canvas();
    c.list_RGBWY_p = mode;
    ws.z_pdata().set_canvas(c);
}

frame_target project_frame_target(workspace& ws, frames_view* view) {
    return {ws.p_savepath(), project_frame_grid(ws), channel_mode(ws), &ws.counters(), view};
}

}  // namespace pixora::ui
