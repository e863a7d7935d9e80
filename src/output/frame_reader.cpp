/*
 * Opens the frame file, refuses it at once when it holds too few whole frames, then hands out
 * frames in file order; rewind seeks back to the start for another pass.
 */
#include "output/frame_reader.h"

#include <fcntl.h>

#include <string>

#include "output/sd_error.h"

namespace pixora {

frame_reader::frame_reader(const std::filesystem::path& path, std::int64_t frame_bytes,
                           std::int64_t frames)
    : fd_(path, O_RDONLY), path_(path), frame_bytes_(frame_bytes) {
    // A trailing partial frame does not count: 1000 bytes of 300-byte frames hold 3.
    const std::int64_t held = fd_.size() / frame_bytes;
    if (held < frames) {
        throw sd_error("frame file " + path.string() + " holds " + std::to_string(held) +
                       " whole frames but the show has " + std::to_string(frames) +
                       "; shorten the show on the timeline or capture the missing frames");
    }
}

void frame_reader::rewind() {
    fd_.seek_to(0);
}

void frame_reader::read(std::uint8_t* buf, std::int64_t count) {
    const auto want = static_cast<std::size_t>(count * frame_bytes_);
    if (fd_.read_some(buf, want) != want) {
        throw sd_error("frame file " + path_.string() + " ended early: it changed while writing");
    }
}

}  // namespace pixora
