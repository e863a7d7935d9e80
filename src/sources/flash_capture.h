// The Flash source's capture in one call, for scripts: a flash_session run
// from the first to the last movie frame asked for.
#pragma once

#include <functional>

#include "sources/frame_target.h"
#include "sources/swf/swf_player.h"

namespace pixora {

// Stores movie frames first..last (0-based, clamped to the movie), each once
// and in order, so a movie of T frames gives T frames with frame k showing
// movie frame k. `progress` hears each movie frame as it is stored. Returns
// the frames stored.
int capture_movie(swf_player& player, const frame_target& target, int first, int last,
                  const std::function<void(int)>& progress = {});

}  // namespace pixora
