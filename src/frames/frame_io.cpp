/*
 * Opens the project's frame file and copies whole frames between it and caller buffers. Each
 * buffer must be exactly one frame long.
 */
#include "frames/frame_io.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "frames/frame_error.h"
#include "frames/frame_paths.h"

namespace pixora {

namespace {

void check_buffer(const frame_grid& grid, std::size_t size) {
    if (size != grid.frame_bytes()) {
        throw frame_error("A frame buffer of " + std::to_string(size) +
                          " bytes does not match the frame size of " +
                          std::to_string(grid.frame_bytes()) + " bytes");
    }
}

}  // namespace

file_handle open_frame_file_for_writing(const std::filesystem::path& project_folder) {
    ensure_frame_dir(project_folder);
    // open_or_create keeps any existing frames rather than truncating them.
    return file_handle(frame_file_path(project_folder), file_handle::mode::open_or_create);
}

std::optional<file_handle> open_frame_file_for_reading(
    const std::filesystem::path& project_folder) {
    const std::filesystem::path file = frame_file_path(project_folder);
    std::error_code ec;
    // An error while checking counts as a missing file and gives nullopt rather than an exception.
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    return file_handle(file, file_handle::mode::read);
}

void read_frame(const file_handle& file, const frame_grid& grid, std::int64_t k,
                std::span<std::uint8_t> frame) {
    check_buffer(grid, frame.size());
    const std::size_t got = file.read_at(grid.frame_offset(k), frame);
    // Bytes past the end of the file read as zero. With 12-byte frames and only 5 bytes left for
    // frame k, bytes 5 to 11 are zeroed.
    std::fill(frame.begin() + std::ptrdiff_t(got), frame.end(), std::uint8_t{0});
}

void write_frame(const file_handle& file, const frame_grid& grid, std::int64_t k,
                 std::span<const std::uint8_t> frame) {
    check_buffer(grid, frame.size());
    // write_at throws unless the whole frame is written, and a frame past the end makes the file
    // grow.
    file.write_at(grid.frame_offset(k), frame);
}

}  // namespace pixora
