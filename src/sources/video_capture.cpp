/*
 * Runs the player's capture through one capture_run, storing each picture the player delivers as
 * one frame and reporting progress against the count the marks promise.
 */
#include "sources/video_capture.h"

#include "sources/capture_run.h"

namespace pixora {

int expected_video_frames(const video_player& player) {
    if (!player.has_picture()) {
        return 0;
    }
    const video_decoder* decoder = player.decoder();
    // Without a decoder the file is treated as not being a still picture.
    const bool single = decoder && decoder->info().single_picture;
    if (!single && player.frames() <= 0) {
        return 0;  // no duration or no frame rate: the slider counts no pictures
    }
    return expected_capture_frames(player.marks(), single, player.scale().maximum);
}

int capture_video(video_player& player, const frame_target& target,
                  const video_capture_progress& progress) {
    capture_run run(target);
    const int expected = expected_video_frames(player);
    int stored = 0;
    int done = 0;
    player.capture([&](const bitmap_view& picture) {
        // Each picture is checked against the target before it is stored.
        check_target(target, picture.height(), picture.width());
        // Views the picture as 4 bytes per pixel, keeping the bitmap's own stride.
        const picture_view pixels{reinterpret_cast<const std::uint8_t*>(picture.data()),
                                  picture.width(), picture.height(), 4, picture.stride_bytes()};
        // stored counts only the pictures the run accepted, while done counts every delivered
        // picture.
        stored += run.store(pixels) ? 1 : 0;
        if (progress) {
            progress(++done, expected);
        }
    });
    // Runs only after the player's capture has returned.
    run.finish();
    return stored;
}

}  // namespace pixora
