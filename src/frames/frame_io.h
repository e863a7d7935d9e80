// Whole-frame reads and writes on the frame file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "frames/file_handle.h"
#include "frames/frame_grid.h"

namespace pixora {

// The way every frame writer opens the frame file: the "dat" folder is
// created when missing, the file is opened for reading and writing and
// created empty when missing.
file_handle open_frame_file_for_writing(const std::filesystem::path& project_folder);

// The frame file opened for reading, or nothing when the project has none
// (which means no frames).
std::optional<file_handle> open_frame_file_for_reading(const std::filesystem::path& project_folder);

// Reads frame k into `frame` (frame_bytes() long) with one positioned read.
// Bytes beyond the end of the file read as 0, so a frame file shorter than
// the counters say shows black instead of stale data.
void read_frame(const file_handle& file, const frame_grid& grid, std::int64_t k,
                std::span<std::uint8_t> frame);

// Writes frame k from `frame` (frame_bytes() long) with one positioned write.
void write_frame(const file_handle& file, const frame_grid& grid, std::int64_t k,
                 std::span<const std::uint8_t> frame);

}  // namespace pixora
