// What the animation windows need from the page that opens them: the open
// project, the timeline to refresh after the frame
// file changed, the current frame, and the preview to draw on.
#pragma once

#include <cstdint>
#include <span>

#include "editing/workspace.h"
#include "frames/frame_counters.h"
#include "frames/frame_grid.h"
#include "sources/frame_target.h"
#include "sources/workspace_target.h"
#include "ui/common/tool_prompts.h"

namespace pixora::ui {

class animation_host {
  public:
    virtual ~animation_host() = default;
    virtual workspace& ws() = 0;
    // The timeline's refresh (update_Frames_redis) target.
    virtual frames_view& frames() = 0;
    // The frame under the timeline slider, 0-based (-1 without frames).
    virtual std::int64_t current_frame() const = 0;
    // Redraws the preview from the lamps' current colours (preview_lamps).
    virtual void preview_lamps() = 0;
    // Shows h x w cell records (R, G, B, W) on the preview (preview_cells).
    virtual void preview_cells(std::span<const std::uint8_t> cells) = 0;
    // Ends every capture or import under way before the frames are edited.
    virtual void end_captures() = 0;
};

// The channel layer the sources write (list_RGBWY_p of the design canvas).
int channel_mode(workspace& ws);
void set_channel_mode(workspace& ws, std::uint8_t mode);

}  // namespace pixora::ui
