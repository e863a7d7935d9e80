// A patch of a file: byte ranges with the offsets they go to. Writing a patch
// into its file is idempotent (every range holds absolute bytes), so a patch
// cut short by a crash is simply written again; that makes it the journal of
// an in-place change of a large file.
//
// On disk: for each range, its offset (8 bytes) and length (8 bytes), both
// little-endian, then its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace pixora {

// Little-endian 64-bit fields, as patches and undo states store them.
inline void put_u64_le_at(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
inline void put_u64_le(std::vector<std::uint8_t>& out, std::uint64_t v) {
    out.resize(out.size() + 8);
    put_u64_le_at(out.data() + out.size() - 8, v);
}
inline std::uint64_t get_u64_le(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= std::uint64_t{p[i]} << (8 * i);
    }
    return v;
}

class byte_patch {
  public:
    // Appends a range; ranges are written in the order they were added.
    void add(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Appends a range of `length` bytes for the caller to fill.
    std::span<std::uint8_t> add(std::uint64_t offset, std::size_t length);
    // Room for `ranges` ranges of `bytes` bytes in all.
    void reserve(std::size_t ranges, std::size_t bytes) { bytes_.reserve(ranges * 16 + bytes); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Writes the patch to `file` (created or cut to zero) without syncing it:
// the step that lands it syncs it.
void write_patch_file(const std::filesystem::path& file, const byte_patch& patch);

// Calls `range` for every range of a stored patch. A patch that ends inside a
// range, or a range reaching beyond `limit`, throws io_error naming `file`.
void for_each_patch_range(
    std::span<const std::uint8_t> patch, std::uint64_t limit, const std::filesystem::path& file,
    const std::function<void(std::uint64_t offset, std::span<const std::uint8_t>)>& range);

// Writes the patch stored in `patch_file` into `target` in place and syncs
// it. A range beyond the end of `target` throws io_error and writes nothing.
void apply_patch_file(const std::filesystem::path& patch_file, const std::filesystem::path& target);

// The content of a small file (a patch), read whole.
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& file);

}  // namespace pixora
