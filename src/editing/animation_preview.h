// The preview of the animation page without its widgets: the frame under the
// timeline slider drawn on the lamps, play and stop, the playback step the
// page's 25 ms timer calls, and the pointer on the preview (middle-button
// pan, wheel zoom, right-click cancel). The preview keeps its own geometry
// (preview_surface) and pointer state (preview_tools); the design canvas's geometry
// is never changed by it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "editing/canvas_dispatcher.h"
#include "editing/preview_error.h"
#include "editing/workspace.h"
#include "frames/preview_play.h"
#include "layout/bitmap_view.h"

namespace pixora {

class animation_preview {
  public:
    static constexpr int kMaxZoom = 11;
    static constexpr int kTickMs = 25;

    explicit animation_preview(workspace& ws);

    // The preview image's bits; its size is the preview's visible size.
    void set_surface(const bitmap_view& preview);
    // Told after a right click has cancelled the design tool and emptied the
    // selection, for what the window owns (the hint text, the design redraw).
    void on_cancel(std::function<void()> f) { cancelled_ = std::move(f); }

    // The slider moved (on_slider_moved): the frame shown from now on; it is
    // drawn at once unless playback runs (the next tick draws it then).
    void slider_changed(std::int64_t value);
    std::int64_t current_frame() const { return frame_; }

    void play();  // timer on, clear, show the frame
    void stop();  // timer off, clear, show the frame with the outline
    bool playing() const { return playing_; }
    // One step of the playback timer: shows the current frame and returns the
    // slider's next value (0 after the last frame). A failure stops playback
    // before it is passed on, so the window can stop its timer.
    std::int64_t tick();

    // For the other windows of the animation page.
    void preview_lamps();
    void preview_cells(std::span<const std::uint8_t> cells);
    // Clears and draws the outline alone (after a project was opened).
    void show_outline();
    // "全显": the grid centred on the preview at the current zoom.
    void show_all();
    // Sets the zoom (0 .. kMaxZoom) and centres the grid for the next
    // drawing; throws preview_error for another zoom.
    void zoom_to(int zoom);

    // Pointer events in integer preview pixels.
    void press(mouse_button b, point_i p);
    void move(point_i p);
    void release(mouse_button b, point_i p);
    void wheel(int delta);
    const std::string& status_text() const { return status_; }
    const mouse_infoClass& m_info_e() const { return m_info_e_; }

  private:
    preview_context context();
    void fit_surface();
    void clear();
    void show();  // preview_frame of the current frame
    void right_press();
    void pan_step();
    bool over_grid(point_i p);

    workspace& ws_;
    bitmap_view surface_;
    std::function<void()> cancelled_;
    std::int64_t frame_ = 0;
    bool playing_ = false;
    point_i hy_pp1_, hy_pp2_;
    mouse_infoClass m_info_e_;
    std::string status_ = "[行 列 无效]";
};

}  // namespace pixora
