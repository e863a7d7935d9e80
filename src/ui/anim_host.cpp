/*
 * Reads and writes the channel mode kept in the project canvas's list_RGBWY_p field.
 */
#include "ui/animation/animation_host.h"

namespace pixora::ui {

int channel_mode(workspace& ws) {
    return ws.z_pdata().get_canvas().list_RGBWY_p;
}

void set_channel_mode(workspace& ws, std::uint8_t mode) {
    // c is a local copy, so the new mode only takes effect once set_canvas writes it back below.
    z_canvas_class c = ws.z_pdata().get_canvas();
    c.list_RGBWY_p = mode;
    ws.z_pdata().set_canvas(c);
}

}  // namespace pixora::ui
