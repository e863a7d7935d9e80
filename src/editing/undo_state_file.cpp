/*
 * Stores undo state deltas as single zstd frames and reads them back. Writing compresses the whole
 * delta in one call and writes it without syncing. Reading checks the size the frame records
 * against a limit taken from the grid's cell count before it allocates anything, then decompresses
 * in one call and requires exactly that size.
 */
#include "editing/undo_state_file.h"

#include <zstd.h>

#include "layout/byte_patch.h"
#include "layout/durable_io.h"
#include "layout/grid_file.h"

namespace pixora {

namespace {

// The fastest level: a state is written while the user waits, and its
// repetitions are long.
constexpr int kLevel = 1;

}  // namespace

void write_undo_state(const std::filesystem::path& file, std::span<const std::uint8_t> delta) {
    // ZSTD_compressBound gives the worst-case packed size, so one compress call has room for any
    // delta.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(delta.size()));
    const std::size_t n =
        ZSTD_compress(packed.data(), packed.size(), delta.data(), delta.size(), kLevel);
    if (ZSTD_isError(n)) {
        throw io_error("Cannot compress the undo state \"" + file.string() +
                       "\": " + ZSTD_getErrorName(n));
    }
    packed.resize(n);
    write_file_unsynced(file, packed);
}

std::vector<std::uint8_t> read_undo_state(const std::filesystem::path& file, std::size_t cells) {
    const std::vector<std::uint8_t> packed = read_whole_file(file);
    // No state is larger than every cell with every byte changed.
    const unsigned long long most = (cells + 1) * (24ULL + 8 + kCellRecordSize);
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    // A frame whose size is unknown, or larger than the limit, is refused before allocating, so a
    // damaged header does not size the buffer.
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > most) {
        throw io_error("The undo state \"" + file.string() + "\" is damaged");
    }
    std::vector<std::uint8_t> delta(static_cast<std::size_t>(size));
    const std::size_t n = ZSTD_decompress(delta.data(), delta.size(), packed.data(), packed.size());
    // A result shorter than the recorded size means the frame ended early.
    if (ZSTD_isError(n) || n != delta.size()) {
        throw io_error("The undo state \"" + file.string() + "\" is damaged");
    }
    return delta;
}

}  // namespace pixora
