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
#include "frames/frame_store.h"
#include "support/temp_dir.h"

namespace pixora::test {

inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
    file_handle f(file, file_handle::mode::read);
    std::vector<std::uint8_t> bytes(f.size());
    f.read_at(0, bytes);
    return bytes;
}

// The pattern frame each frame of the file is; -1 for an all-zero frame,
// -2 for one that matches no pattern frame below `limit`.
inline std::vector<std::int64_t> frame_ids_in(const std::filesystem::path& file,
                                              const frame_grid& g, std::int64_t limit = 256) {
    const std::vector<std::uint8_t> bytes = file_bytes(file);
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

inline std::vector<std::int64_t> frame_ids(const std::filesystem::path& folder, const frame_grid& g,
                                           std::int64_t limit = 256) {
    return frame_ids_in(frame_file_path(folder), g, limit);
}

// A project folder whose database keeps the frame counters, for the frame
// operations that commit them.
class frame_project {
  public:
    explicit frame_project(frame_grid grid)
        : grid_(grid), db_(counters_database(dir_ / "hall.cc")) {}
    frame_store store() { return {db_, dir_.path(), grid_}; }
    sqlite_db& db() { return db_; }
    const std::filesystem::path& folder() const { return dir_.path(); }
    const frame_grid& grid() const { return grid_; }
    std::filesystem::path frames() const { return frame_file_path(folder()); }
    std::filesystem::path backup() const { return frame_backup_path(folder()); }
    std::vector<std::int64_t> ids(std::int64_t limit = 256) const {
        return frame_ids(folder(), grid_, limit);
    }

  private:
    temp_dir dir_;
    frame_grid grid_;
    sqlite_db db_;
};

}  // namespace pixora::test
