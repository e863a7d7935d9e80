/*
 * Renders one preview frame into a newly allocated picture by running a temporary
 * animation_preview over the workspace. Both sides are checked first. The two keep_geometry guards
 * then save the preview and design canvases and write them back when the function returns or
 * throws. This matters because zoom_to, fit_surface and the layer choice all change those
 * canvases.
 */
#include "editing/animation_snapshot.h"

#include <stdexcept>
#include <string>

#include "editing/animation_preview.h"

namespace pixora {

namespace {

void check_side(int v, const char* what) {
    // Both ends are inclusive: 1 and 16384 pass, while 0 and 16385 throw.
    if (v < 1 || v > kMaxSnapshotSide) {
        throw preview_error(std::string("The picture ") + what + " " + std::to_string(v) +
                            " is outside 1 .. " + std::to_string(kMaxSnapshotSide));
    }
}

// Puts the preview geometry back however the drawing ends.
class keep_geometry {
  public:
    // Copies the canvas when constructed and writes that copy back in the destructor, whether the
    // scope ends normally or by an exception.
    explicit keep_geometry(TP_data& d) : data_(d), saved_(d.get_canvas()) {}
    ~keep_geometry() { data_.set_canvas(saved_); }
    keep_geometry(const keep_geometry&) = delete;
    keep_geometry& operator=(const keep_geometry&) = delete;

  private:
    TP_data& data_;
    z_canvas_class saved_;
};

}  // namespace

owned_bitmap render_preview_snapshot(workspace& ws, const preview_snapshot_request& r) {
    check_side(r.width, "width");
    check_side(r.height, "height");
    // The picture starts filled with 0 and is returned even when the frame drew nothing on it.
    owned_bitmap picture(r.width, r.height, 0);
    const keep_geometry keep(ws.preview_surface());
    const keep_geometry keep_layer(ws.design_surface());
    if (r.layer) {
        if (*r.layer < 0 || *r.layer > 2) {
            throw preview_error("The layer " + std::to_string(*r.layer) + " is not 0, 1 or 2");
        }
        z_canvas_class design = ws.design_surface().get_canvas();
        // Only the layer byte of the design canvas is changed. keep_layer restores the whole
        // canvas on return.
        design.list_RGBWY_p = static_cast<std::uint8_t>(*r.layer);
        ws.design_surface().set_canvas(design);
    }
    animation_preview preview(ws);
    preview.set_surface(picture.view());
    preview.zoom_to(r.zoom);
    preview.slider_changed(r.frame);  // drawn as when stopped, with the outline
    if (r.playing) {
        preview.play();  // drawn again, without it
    }
    return picture;
}

}  // namespace pixora
