// Frame files with recognisable frames, for the frame tests: every byte of
// frame k is derived from k, so a frame read back names the frame it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_grid.h"
#include "frames/frame_paths.h"
#include "frames/frame_pattern.h"

namespace pixora::test {

inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
    file_handle f(file, file_handle::mode::read);
    std::vector<std::uint8_t> bytes(f.size());
    f.read_at(0, bytes);
    return bytes;
}

// The pattern frame each frame of the file is; -1 for an all-zero frame,
// -2 for one that matches no pattern frame below `limit`.
inline std::vector<std::int64_t> frame_ids(const std::filesystem::path& folder, const frame_grid& g,
                                           std::int64_t limit = 256) {
    const std::vector<std::uint8_t> bytes = file_bytes(frame_file_path(folder));
    const std::size_t s = g.frame_bytes();
    EXPECT_EQ(bytes.size() % s, 0u) << "the file does not hold whole frames";
    std::vector<std::int64_t> ids;
    for (std::size_t off = 0; off + s <= bytes.size(); off += s) {
        const std::vector<std::uint8_t> f(bytes.begin() + off, bytes.begin() + off + s);
        std::int64_t id = f == std::vector<std::uint8_t>(s, 0) ? -1 : -2;
        for (std::int64_t k = 0; k < limit && id == -2; ++k) {
            id = f == frame_of(g, k) ? k : -2;
        }
        ids.push_back(id);
    }
    return ids;
}

}  // namespace pixora::test
