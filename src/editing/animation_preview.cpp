/*
 * Draws the animation preview through the preview drawing functions, targeting the surface passed
 * to set_surface. Each drawing receives a preview_context: the lamp grid, the preview geometry,
 * the design canvas's rows, columns and layer, and the project folder. fit_surface runs before
 * each context is built, so the preview geometry's visible size and grid shape match the current
 * surface and grid. Playback state is just the frame index and the playing flag: slider_changed
 * sets the frame, tick draws it and steps on, and play and stop switch the flag and redraw.
 */
#include "editing/animation_preview.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "frames/preview_draw.h"
#include "layout/geometry.h"

namespace pixora {

animation_preview::animation_preview(workspace& ws) : ws_(ws) {}

void animation_preview::set_surface(const bitmap_view& preview) {
    surface_ = preview;
    fit_surface();
}

preview_context animation_preview::context() {
    fit_surface();
    const z_canvas_class design = ws_.design_surface().get_canvas();
    return {.grid = ws_.grid(),
            .geometry = ws_.preview_surface(),
            .rows = design.h,
            .cols = design.w,
            .layer = design.list_RGBWY_p,
            .project_folder = ws_.p_savepath()};
}

// A project reset or a DXF import rebuilds preview_surface from the design
// canvas; the visible size stays the preview image's and the rows and
// columns the grid's, whatever that rebuild put there.
void animation_preview::fit_surface() {
    auto c = ws_.preview_surface().get_canvas();
    // With no surface set, the geometry keeps the visible size it already holds.
    if (!surface_.empty()) {
        c.w_width = static_cast<float>(surface_.width());
        c.w_height = static_cast<float>(surface_.height());
    }
    c.h = ws_.grid().rows();
    c.w = ws_.grid().cols();
    // The canvas is compared first, so set_canvas is called only when a field actually differs.
    if (!(c == ws_.preview_surface().get_canvas())) {
        ws_.preview_surface().set_canvas(c);
    }
}

void animation_preview::clear() {
    surface_.fill(kPreviewClear);
}

void animation_preview::show() {
    preview_frame(context(), surface_, frame_, playing_);
}

void animation_preview::slider_changed(std::int64_t value) {
    frame_ = value;
    if (!playing_) {
        show();
    }
}

void animation_preview::play() {
    playing_ = true;
    clear();
    show();
}

void animation_preview::stop() {
    playing_ = false;
    clear();
    show();
}

std::int64_t animation_preview::tick() {
    try {
        show();
    } catch (...) {
        playing_ = false;
        throw;
    }
    // The frame just drawn is the one before the step. The returned value is what the slider moves
    // to next.
    frame_ = next_playback_frame(frame_, ws_.counters().z_TotalFrames);
    return frame_;
}

void animation_preview::preview_lamps() {
    pixora::preview_lamps(context(), surface_, playing_);
}

void animation_preview::preview_cells(std::span<const std::uint8_t> cells) {
    pixora::preview_cells(context(), surface_, cells);
}

void animation_preview::show_outline() {
    clear();
    draw_preview_outline(context(), surface_);
}

void animation_preview::show_all() {
    const double zoom = ws_.preview_surface().get_canvas().suofang;
    // The stored zoom is clamped to 0 .. kMaxZoom and truncated before zoom_to, so an out-of-range
    // stored value cannot make zoom_to throw here.
    zoom_to(static_cast<int>(std::clamp(zoom, 0.0, double{kMaxZoom})));
    clear();
    show();
}

void animation_preview::zoom_to(int zoom) {
    if (zoom < 0 || zoom > kMaxZoom) {
        throw preview_error("The preview zoom " + std::to_string(zoom) + " is outside 0 .. " +
                            std::to_string(kMaxZoom));
    }
    auto c = ws_.preview_surface().get_canvas();
    c.suofang = zoom;
    ws_.preview_surface().set_canvas(c);
    // The zoom is stored first, then fit_surface sets the current surface size. The canvas is read
    // again afterwards because fit_surface may have written it, and the centring uses that size.
    fit_surface();
    c = ws_.preview_surface().get_canvas();
    c.left_top = centred_left_top(c, surface_centre(c));
    ws_.preview_surface().set_canvas(c);
}

}  // namespace pixora
