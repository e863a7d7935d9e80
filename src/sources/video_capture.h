// The video source's capture without its window: the pictures between the
// player's marks, each stored as one frame by the capture step.
#pragma once

#include <functional>

#include "sources/frame_target.h"
#include "sources/video/video_player.h"

namespace pixora {

// Hears each stored picture: pictures done so far and how many the marks
// promise (an estimate from the frame rate; `done` may pass it; 0 when the
// file tells neither its duration nor its frame rate).
using video_capture_progress = std::function<void(int done, int expected)>;

// Pictures a capture between the player's current marks should store; 0 when
// that cannot be known beforehand.
int expected_video_frames(const video_player& player);

// Captures as "采集" does: the player goes to its start mark and every picture
// decoded after it, up to the end mark, becomes one frame (from the first
// picture when the start mark is at 0; a still picture: its one picture). Returns the frames
// stored. Without a loaded file nothing is stored, the frame file is not touched and the counters
// stay as they were. An error ends the capture; the frames stored before it stay counted and
// committed, and a frame it could not finish is cut off.
int capture_video(video_player& player, const frame_target& target,
                  const video_capture_progress& progress = {});

}  // namespace pixora
