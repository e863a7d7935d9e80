#include "sources/flash_capture.h"

#include <algorithm>
#include <vector>

#include "frames/capture_step.h"
#include "frames/frame_io.h"

namespace pixora {

int capture_movie(swf_player& player, const frame_target& target, int first, int last,
                  const std::function<void(int)>& progress) {
    check_target(target, target.grid.h(), target.grid.w());
    player.stop();
    player.set_size(target.grid.w(), target.grid.h());
    first = std::max(first, 0);
    last = std::min(last, player.total_frames() - 1);
    if (first > last) {
        refresh_frames(target);
        return 0;
    }
    const int w = target.grid.w();
    const int h = target.grid.h();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    std::vector<std::uint8_t> frame;
    file_handle file = open_frame_file_for_writing(target.project_folder);
    int stored = 0;
    try {
        for (int k = first; k <= last; ++k) {
            // The frame is shown before its pixels are taken, so frame k is
            // movie frame k (not the one shown before the seek).
            player.goto_frame(k);
            player.read_pixels(pixels, pixel_layout::bgra32);
            const picture_view picture{pixels.data(), w, h, 4, std::ptrdiff_t{w} * 4};
            stored += capture_step(file, target.grid, *target.counters, target.list_RGBWY_p,
                                   picture, frame)
                          ? 1
                          : 0;
            if (progress) {
                progress(k);
            }
        }
        file.close();
    } catch (...) {
        refresh_frames(target);
        throw;
    }
    refresh_frames(target);
    return stored;
}

}  // namespace pixora
