// libFuzzer entry point for the SWF reader and player: any input must either
// load and render (a few frames, forwards and back) or be refused with
// swf_error. Crashes, leaks, hangs and any other exception are findings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pixora::swf_player player;
    try {
        player.load_movie_data(std::span<const std::uint8_t>(data, size));
        player.set_size(24, 16);
        const int frames = std::min(player.total_frames(), 6);
        for (int f = 0; f < frames; ++f) {
            player.goto_frame(f);
            player.render();
        }
        player.goto_frame(0);
        player.render();
    } catch (const pixora::swf_error&) {
    }
    return 0;
}
