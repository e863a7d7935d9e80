// Byte access to a whole file through a shared read-write memory mapping,
// with 64-bit sizes. Move-only; the destructor unmaps and closes.
//
// Opening maps the whole file (or the first `size` bytes, growing the file to
// that size first when it is shorter), so absolute positions are valid for
// the file's whole length; there is no paging window to manage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "frames/file_handle.h"

namespace pixora {

class myfile_map_class {
  public:
    myfile_map_class() = default;
    myfile_map_class(myfile_map_class&& other) noexcept;
    myfile_map_class& operator=(myfile_map_class&& other) noexcept;
    myfile_map_class(const myfile_map_class&) = delete;
    myfile_map_class& operator=(const myfile_map_class&) = delete;
    ~myfile_map_class();

    // Opens the file for reading and writing, creating it when missing, and
    // maps it. size 0 maps the file as it is; a larger size maps that many
    // bytes, growing the file when it is shorter. On failure throws
    // frame_error and leaves this object closed.
    void openfile(const std::filesystem::path& file, std::uint64_t size = 0);

    bool is_open() const { return file_.is_open(); }
    std::uint64_t filesize() const { return size_; }
    const std::filesystem::path& filename() const { return file_.path(); }

    // The mapped bytes (empty for an empty file or a closed object).
    std::span<std::uint8_t> get_PData() const { return {data_, std::size_t(size_)}; }
    // Bounds-checked single bytes; a position outside the mapping throws.
    std::uint8_t read(std::uint64_t pos) const;
    void write(std::uint64_t pos, std::uint8_t byte) const;

    // Writes the mapped bytes back to the disk now.
    void sync() const;
    // Unmaps, sets the file's length to n (cutting or extending it) and
    // closes it.
    void set_file_size(std::uint64_t n);
    // Unmaps and closes, reporting a failed write-back or close.
    void close();

  private:
    void unmap() noexcept;
    void check_pos(std::uint64_t pos) const;

    file_handle file_;
    std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace pixora
