/*
 * Reads and writes list_RGBWY_p of the design canvas; a write copies the canvas, changes that
 * field and sets the copy back.
 */
#include "ui/animation/animation_host.h"

namespace pixora::ui {

int channel_mode(workspace& ws) {
    return ws.design_surface().get_canvas().list_RGBWY_p;
}

void set_channel_mode(workspace& ws, std::uint8_t mode) {
    z_canvas_class c = ws.design_surface().get_canvas();
    c.list_RGBWY_p = mode;
    ws.design_surface().set_canvas(c);
}

}  // namespace pixora::ui
