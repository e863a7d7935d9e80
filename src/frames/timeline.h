// The timeline of the animation page without its widgets: the current frame,
// the page of frame cells shown, the channel layer rows, and what a click on
// the strip or on the layer panel does. The window forwards its events here
// and draws with timeline_draw.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frames/frame_counters.h"
#include "layout/records.h"

namespace pixora {

inline constexpr argb kLightSkyBlue = make_argb(0x87, 0xCE, 0xFA);
inline constexpr argb kSlateBlue = make_argb(0x6A, 0x5A, 0xCD);
inline constexpr argb kDodgerBlue = make_argb(30, 144, 255);

// How one of the three layer rectangles (RGB, W, Y) is shown.
struct layer_rect {
    bool visible = false;
    argb outline = kLightSkyBlue;
    friend bool operator==(const layer_rect&, const layer_rect&) = default;
};

class timeline {
  public:
    static constexpr int kCellWidth = 10;
    static constexpr int kRowHeight = 20;
    static constexpr int kMaxLayers = 3;
    static constexpr int kAddableLayers = 2;  // the add button stops at RGB and W

    // Back to the state of a freshly opened project: frame 0, one layer row.
    void reset();

    // The strip image is this wide; a page holds width div 10 cells (at least
    // one, so that a tiny window never divides by zero).
    void set_strip_width(int pixels);
    int cells_per_page() const { return cells_; }

    std::int64_t d_frames() const { return d_frames_; }
    std::int64_t frames_page() const { return d_frames_ / cells_; }
    std::int64_t first_frame_of_page() const { return frames_page() * cells_; }

    // The slider moved to `value` (0-based; -1 while there are no frames).
    void slider_changed(std::int64_t value);
    // The current-frame label: the 1-based frame number.
    std::string current_frame_label() const;

    // A click at x on the strip. Returns the frame hit, which the window then
    // sets on the slider, or nothing when no counted frame lies there. A hit
    // makes it the current frame and sets the RGB and W write positions just
    // past it, so the next capture in those layers writes the frame after it.
    std::optional<std::int64_t> strip_click(int x, frame_counters& counters);

    int layer_count() const { return layers_; }
    // Each of these ends with the recolouring rule, which brings the selected
    // layer (list_RGBWY_p of the design canvas) back onto a shown row.
    void layer_add(std::uint8_t& list_RGBWY_p);
    void layer_remove(std::uint8_t& list_RGBWY_p);
    void select_layer(int index, std::uint8_t& list_RGBWY_p);
    layer_rect rect_state(int index, std::uint8_t list_RGBWY_p) const;

  private:
    void recolour(std::uint8_t& list_RGBWY_p) const;

    int cells_ = 77;  // the strip image starts 770 pixels wide
    int layers_ = 1;
    std::int64_t d_frames_ = 0;
};

}  // namespace pixora
