#include "sources/video_capture.h"

#include <optional>
#include <vector>

#include "frames/capture_step.h"
#include "frames/frame_io.h"

namespace pixora {

int expected_video_frames(const video_player& player) {
    if (!player.has_picture()) {
        return 0;
    }
    const video_decoder* decoder = player.decoder();
    const bool single = decoder && decoder->info().single_picture;
    if (!single && player.frames() <= 0) {
        return 0;  // no duration or no frame rate: the slider counts no pictures
    }
    return expected_capture_frames(player.marks(), single, player.scale().maximum);
}

int capture_video(video_player& player, const frame_target& target,
                  const video_capture_progress& progress) {
    check_target(target, target.grid.h(), target.grid.w());
    const int expected = expected_video_frames(player);
    // Opened on the first picture, so a capture of nothing leaves no file behind.
    std::optional<file_handle> file;
    std::vector<std::uint8_t> frame;
    int stored = 0;
    int done = 0;
    try {
        player.capture([&](const bitmap_view& picture) {
            check_target(target, picture.height(), picture.width());
            if (!file) {
                file.emplace(open_frame_file_for_writing(target.project_folder));
            }
            const picture_view pixels{reinterpret_cast<const std::uint8_t*>(picture.data()),
                                      picture.width(), picture.height(), 4, picture.stride_bytes()};
            if (capture_step(*file, target.grid, *target.counters, target.list_RGBWY_p, pixels,
                             frame)) {
                ++stored;
            }
            if (progress) {
                progress(++done, expected);
            }
        });
        if (file) {
            file->close();
        }
    } catch (...) {
        refresh_frames(target);
        throw;
    }
    refresh_frames(target);
    return stored;
}

}  // namespace pixora
