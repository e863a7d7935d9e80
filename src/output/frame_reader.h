// Sequential reads of whole frames from the frame file, many frames per call.
// The file is outside input: its length is checked against the frame count
// before any output is made, and a short read later is an error too.
#pragma once

#include <cstdint>
#include <filesystem>

#include "output/posix_fd.h"

namespace pixora {

class frame_reader {
  public:
    // Throws sd_error when the file cannot be opened or holds fewer than
    // `frames` frames of `frame_bytes` bytes.
    frame_reader(const std::filesystem::path& path, std::int64_t frame_bytes, std::int64_t frames);

    void rewind();
    // Reads the next `count` frames into `buf` (count * frame_bytes bytes).
    void read(std::uint8_t* buf, std::int64_t count);

  private:
    posix_fd fd_;
    std::filesystem::path path_;
    std::int64_t frame_bytes_;
};

}  // namespace pixora
