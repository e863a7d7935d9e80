/*
 * Maps a file read-write and shared, keeping the handle, the address and the length together so
 * that a move, the destructor, close and set_file_size each unmap exactly once. A move leaves its
 * source with a null address and zero size, so the source's destructor unmaps nothing. close and
 * set_file_size sync before unmapping, so writes made through the mapping reach the disk before
 * the handle goes.
 */
#include "frames/myfile_map_class.h"

#include <sys/mman.h>

#include <cerrno>
#include <limits>
#include <string>
#include <utility>

#include "frames/frame_error.h"

namespace pixora {

myfile_map_class::myfile_map_class(myfile_map_class&& other) noexcept
    : file_(std::move(other.file_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

myfile_map_class& myfile_map_class::operator=(myfile_map_class&& other) noexcept {
    if (this != &other) {
        unmap();
        file_ = std::move(other.file_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

myfile_map_class::~myfile_map_class() {
    unmap();
}

// An empty file is never mapped, so a null address means there is nothing to release.
void myfile_map_class::unmap() noexcept {
    if (data_ != nullptr) {
        ::munmap(data_, std::size_t(size_));
    }
    data_ = nullptr;
    size_ = 0;
}

void myfile_map_class::openfile(const std::filesystem::path& file, std::uint64_t size) {
    *this = myfile_map_class();
    file_handle f(file, file_handle::mode::open_or_create);
    const std::uint64_t have = f.size();
    const std::uint64_t want = size > 0 ? size : have;
    // The limit is half of size_t's range: on a 64-bit size_t, anything from 2^63 bytes up is
    // refused.
    if (want > std::numeric_limits<std::size_t>::max() / 2) {
        throw frame_error("\"" + file.string() + "\" is too large to map");
    }
    if (want > have) {
        f.resize(want);
    }
    // mmap rejects a length of 0, so an empty file stays unmapped with a null address.
    if (want > 0) {
        void* p = ::mmap(nullptr, std::size_t(want), PROT_READ | PROT_WRITE, MAP_SHARED,
                         f.native_handle(), 0);
        if (p == MAP_FAILED) {
            throw_file_error(file_action::map, file, errno);
        }
        data_ = static_cast<std::uint8_t*>(p);
    }
    size_ = want;
    // The handle is stored only after the mapping has succeeded, so is_open stays false after any
    // throw above.
    file_ = std::move(f);
}

void myfile_map_class::check_pos(std::uint64_t pos) const {
    // Valid positions are 0 to size_ - 1. A closed object has size 0, so every position throws.
    if (pos >= size_) {
        throw frame_error("Position " + std::to_string(pos) + " lies outside the " +
                          std::to_string(size_) + " mapped bytes of \"" + file_.path().string() +
                          "\"");
    }
}

std::uint8_t myfile_map_class::read(std::uint64_t pos) const {
    check_pos(pos);
    return data_[pos];
}

void myfile_map_class::write(std::uint64_t pos, std::uint8_t byte) const {
    check_pos(pos);
    data_[pos] = byte;
}

void myfile_map_class::sync() const {
    if (data_ != nullptr && ::msync(data_, std::size_t(size_), MS_SYNC) != 0) {
        throw_file_error(file_action::write_back, file_.path(), errno);
    }
}

// Does nothing on a closed object. Otherwise pending writes are flushed before the mapping goes
// and the length changes.
void myfile_map_class::set_file_size(std::uint64_t n) {
    if (!is_open()) {
        return;
    }
    sync();
    unmap();
    file_.resize(n);
    file_.close();
}

void myfile_map_class::close() {
    if (!is_open()) {
        return;
    }
    sync();
    unmap();
    file_.close();
}

}  // namespace pixora
