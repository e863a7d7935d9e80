// Recognisable frames: every byte of frame k is derived from k, so a frame
// read back names the frame it was. Free of the test framework, so the
// benchmarks can write the same files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_grid.h"
#include "frames/frame_paths.h"
#include "project/sqlite_db.h"

namespace pixora::test {

inline std::uint8_t frame_byte(std::int64_t k, std::uint64_t i) {
    return static_cast<std::uint8_t>(k * 37 + i * 11 + 1);
}

inline std::vector<std::uint8_t> frame_of(const frame_grid& g, std::int64_t k) {
    std::vector<std::uint8_t> f(g.frame_bytes());
    for (std::uint64_t i = 0; i < f.size(); ++i) {
        f[i] = frame_byte(k, i);
    }
    return f;
}

// Writes frames 0 .. n - 1 of the pattern as the project's frame file.
inline void write_frames(const std::filesystem::path& folder, const frame_grid& g, std::int64_t n) {
    ensure_frame_dir(folder);
    file_handle f(frame_file_path(folder), file_handle::mode::replace);
    for (std::int64_t k = 0; k < n; ++k) {
        f.write_at(g.frame_offset(k), frame_of(g, k));
    }
}

// A plain project database with the table "config" that keeps the counters.
inline sqlite_db counters_database(const std::filesystem::path& file) {
    sqlite_db db(file, std::nullopt, open_mode::create);
    db.exec("CREATE TABLE config (variable TEXT PRIMARY KEY, content TEXT)");
    // Tests check the order of the steps, not the disk's: no waiting for it.
    db.exec("PRAGMA synchronous = OFF");
    return db;
}

}  // namespace pixora::test
