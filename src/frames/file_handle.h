// A move-only owner of an open file with positioned reads and writes
// (pread/pwrite), 64-bit sizes and offsets, closed by its destructor.
// Positioned reads and writes keep no file position, so one handle may serve
// several threads at once (a background frame writer, for instance).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace pixora {

class file_handle {
  public:
    enum class mode {
        read,            // existing file, read only
        read_write,      // existing file
        open_or_create,  // read and write, created empty when missing
        replace,         // read and write, created or cut to zero length
    };

    file_handle() = default;
    // Throws frame_error naming the file when it cannot be opened.
    file_handle(const std::filesystem::path& file, mode how);
    file_handle(file_handle&& other) noexcept;
    file_handle& operator=(file_handle&& other) noexcept;
    file_handle(const file_handle&) = delete;
    file_handle& operator=(const file_handle&) = delete;
    // Closes quietly; call close() to learn of a failed close.
    ~file_handle();

    bool is_open() const { return fd_ >= 0; }
    int native_handle() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    std::uint64_t size() const;
    // Reads up to out.size() bytes at `offset`, stopping early only at the end
    // of the file; returns the count read.
    std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Writes all of `data` at `offset` (the file grows as needed) or throws.
    void write_at(std::uint64_t offset, std::span<const std::uint8_t> data) const;
    void resize(std::uint64_t new_size) const;
    // Forces written data to the disk.
    void sync() const;
    // Asks the system to start writing these bytes to the disk now, so that a
    // later sync has less to wait for. Only a hint: failures show at sync().
    void start_writeback(std::uint64_t offset, std::uint64_t length) const;
    // Closes now, throwing frame_error if the system reports a failure.
    void close();

  private:
    void require_open() const;

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace pixora
