// A picture of the preview as the animation page draws it, for scripts: the
// frame on the lamps, centred at a chosen zoom on a surface of a chosen size.
#pragma once

#include <cstdint>
#include <optional>

#include "editing/preview_error.h"
#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

inline constexpr int kMaxSnapshotSide = 16384;

struct preview_snapshot_request {
    std::int64_t frame = 0;  // 0-based, as the slider holds it
    int zoom = 1;            // 0 .. 11
    int width = 881;         // the preview image's size when the window opens
    int height = 346;
    bool playing = false;  // as during playback: no outline
    // The channel layer shown (0 RGB, 1 W, 2 Y); unset: the project's.
    std::optional<int> layer{};
};

// The preview's own geometry and the layer choice are put back afterwards. Throws preview_error
// for a zoom or size out of range, frame_error for unreadable frames.
owned_bitmap render_preview_snapshot(workspace& ws, const preview_snapshot_request& r);

}  // namespace pixora
