/*
 * Builds and applies the two stored forms of a grid edit. undo_delta groups consecutive changed
 * indices into runs and stores, for each cell, a byte mask and the XOR of its old and new layout
 * bytes. step_across_delta XORs those bytes back in, which yields whichever side of the edit the
 * grid is not on. grid_file_patch groups indices the same way into byte_patch ranges of whole
 * records, and apply_grid_patch decodes them into cells. Both readers make one walk that only
 * validates before a second walk that writes.
 */
#include "layout/grid_delta.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "layout/durable_io.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// One range per run of neighbouring cells: `index_of(k)` is the k-th cell
// (ascending), `bytes_of(k)` its 64 bytes.
template <typename IndexOf, typename BytesOf>
byte_patch runs_of(std::size_t count, IndexOf index_of, BytesOf bytes_of) {
    // A run starts at k 0 and wherever an index is not its predecessor plus one: 4, 5, 6, 9 give
    // two runs, so the patch reserves once.
    std::size_t runs = 0;
    for (std::size_t k = 0; k < count; ++k) {
        runs += k == 0 || index_of(k) != index_of(k - 1) + 1;
    }
    byte_patch patch;
    patch.reserve(runs, count * kCellRecordSize);
    for (std::size_t k = 0; k < count;) {
        std::size_t end = k + 1;
        while (end < count && index_of(end) == index_of(end - 1) + 1) {
            ++end;
        }
        // A range starts at the first index times 64: indices 4 to 6 give offset 256 and length
        // 192.
        const auto range = patch.add(static_cast<std::uint64_t>(index_of(k)) * kCellRecordSize,
                                     (end - k) * kCellRecordSize);
        for (std::size_t i = k; i < end; ++i) {
            const cell_bytes b = bytes_of(i);
            std::copy(b.begin(), b.end(), range.begin() + (i - k) * kCellRecordSize);
        }
        k = end;
    }
    return patch;
}

// Calls `cell(index, 64 bytes)` for every cell of a patch, after checking the
// whole patch, so a damaged one changes nothing.
template <typename Cell>
void for_each_cell(std::span<const std::uint8_t> patch, std::size_t cells, const fs::path& file,
                   Cell cell) {
    const auto limit = static_cast<std::uint64_t>(cells) * kCellRecordSize;
    const auto check = [&](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        // A range must start and end on record boundaries, so that it covers whole cells; an
        // offset of 100 is refused.
        if (offset % kCellRecordSize != 0 || bytes.size() % kCellRecordSize != 0) {
            throw io_error("The change record \"" + file.string() + "\" is damaged");
        }
    };
    for_each_patch_range(patch, limit, file, check);
    // This walk runs only after the checking walk has finished without throwing.
    for_each_patch_range(patch, limit, file, [&](std::uint64_t offset, auto bytes) {
        const auto first = static_cast<std::size_t>(offset / kCellRecordSize);
        for (std::size_t k = 0; k < bytes.size() / kCellRecordSize; ++k) {
            cell(first + k, bytes.data() + k * kCellRecordSize);
        }
    });
}

// Calls `cell(index, mask, changed bytes)` for every cell of an undo state;
// a state that does not fit a grid of `cells` cells throws io_error.
template <typename Cell>
void for_each_delta_cell(std::span<const std::uint8_t> delta, std::size_t cells,
                         const fs::path& file, Cell cell) {
    const auto damaged = [&] {
        return io_error("The undo state \"" + file.string() + "\" is damaged");
    };
    std::size_t at = 0;
    while (at < delta.size()) {
        // Each run begins with a 24-byte header: first cell, cell count and byte length.
        if (delta.size() - at < 24) {
            throw damaged();
        }
        const std::uint64_t first = get_u64_le(delta.data() + at);
        const std::uint64_t count = get_u64_le(delta.data() + at + 8);
        const std::uint64_t length = get_u64_le(delta.data() + at + 16);
        at += 24;
        // Comparing by subtraction avoids overflow: first is bounded first, so cells - first
        // cannot wrap, and count > cells - first stands in for first + count > cells.
        if (first > cells || count > cells - first || length > delta.size() - at) {
            throw damaged();
        }
        const std::size_t end = at + static_cast<std::size_t>(length);
        for (std::uint64_t k = 0; k < count; ++k) {
            // Each cell needs its 8-byte mask and then one byte per set bit; a mask with 5 bits
            // set needs 5 more bytes inside the run.
            if (end - at < 8) {
                throw damaged();
            }
            const std::uint64_t mask = get_u64_le(delta.data() + at);
            at += 8;
            const auto changed = static_cast<std::size_t>(std::popcount(mask));
            if (end - at < changed) {
                throw damaged();
            }
            cell(static_cast<std::size_t>(first + k), mask, delta.data() + at);
            at += changed;
        }
        // The run's stated length must be used exactly, with no spare bytes.
        if (at != end) {
            throw damaged();
        }
    }
}

// Writes one cell of an undo state at `out`: the mask of the bytes that
// differ between `old` and `now`, then their XOR. Returns the end.
std::uint8_t* put_cell_delta(const cell_bytes& old, const cell_bytes& now, std::uint8_t* out) {
    // The mask comes first but is known last, so changed bytes go from out + 8 on and the mask is
    // stored at out at the end.
    std::uint8_t* at = out + 8;
    std::uint64_t mask = 0;
    // Eight bytes at a time: most of a record is the same.
    for (std::size_t w = 0; w < kCellRecordSize; w += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, old.data() + w, 8);
        std::memcpy(&b, now.data() + w, 8);
        if (a == b) {
            continue;
        }
        for (std::size_t n = w; n < w + 8; ++n) {
            const auto x = static_cast<std::uint8_t>(old[n] ^ now[n]);
            if (x != 0) {
                // Bit n stands for byte n, and the 64 record bytes fill the 64 mask bits.
                mask |= std::uint64_t{1} << n;
                *at++ = x;
            }
        }
    }
    put_u64_le_at(out, mask);
    return at;
}

}  // namespace

// Keeps every field of layout except the view fields taken from view; sel_bool is cleared.
z_back_array_class with_view_of(z_back_array_class layout, const z_back_array_class& view) {
    layout.dot = view.dot;
    layout.display = view.display;
    layout.dis_clor = view.dis_clor;
    layout.sel_bool = false;
    return layout;
}

// Clearing the view fields means that moving, hiding or selecting a cell leaves its layout bytes
// unchanged.
cell_bytes layout_bytes(const z_back_array_class& cell) {
    z_back_array_class c = cell;
    c.dot = {};
    c.display = false;
    c.sel_bool = false;
    c.dis_clor = {};
    return encode_cell(c);
}

// Compares exactly the fields that layout_bytes leaves in place, without encoding either cell.
bool same_layout(const z_back_array_class& a, const z_back_array_class& b) {
    // Field by field: a whole grid is compared after a rebuild.
    return a.cir_count == b.cir_count && a.dot_true == b.dot_true && a.dotcolor == b.dotcolor &&
           a.level == b.level && a.Invalid == b.Invalid && a.has_cir == b.has_cir &&
           a.t_array_num == b.t_array_num;
}

std::vector<std::uint8_t> undo_delta(const std::vector<cell_change>& changes,
                                     const std::vector<z_back_array_class>& cells) {
    // The most a cell adds: its mask and every byte.
    constexpr std::size_t kMostPerCell = 8 + kCellRecordSize;
    std::vector<std::uint8_t> out;
    std::size_t used = 0;
    const auto room_for = [&](std::size_t bytes) {
        if (out.size() - used < bytes) {
            // out grows ahead of used, at least doubling, and used marks the written end; the
            // final resize trims the slack.
            out.resize(std::max(out.size() * 2, used + bytes + 4096));
        }
    };
    for (std::size_t k = 0; k < changes.size();) {
        std::size_t end = k + 1;
        // changes must be in ascending index order; consecutive indices share one run.
        while (end < changes.size() && changes[end].index == changes[end - 1].index + 1) {
            ++end;
        }
        // The header is reserved here and filled once the run's cells are written and its length
        // is known.
        room_for(24);
        const std::size_t run_at = used;
        used += 24;
        for (std::size_t i = k; i < end; ++i) {
            // room_for may reallocate out, so the write pointer is taken from out.data() only
            // after it.
            room_for(kMostPerCell);
            const std::uint8_t* const end_of_cell =
                put_cell_delta(layout_bytes(*changes[i].before),
                               layout_bytes(cells[changes[i].index]), out.data() + used);
            used = static_cast<std::size_t>(end_of_cell - out.data());
        }
        std::uint8_t* const run = out.data() + run_at;
        put_u64_le_at(run, changes[k].index);
        put_u64_le_at(run + 8, end - k);
        // The length counts masks and XOR bytes after the header: two cells with one changed byte
        // each give 8 + 1 + 8 + 1 = 18.
        put_u64_le_at(run + 16, used - run_at - 24);
        k = end;
    }
    out.resize(used);
    return out;
}

byte_patch grid_file_patch(const std::vector<std::size_t>& indices,
                           const std::vector<z_back_array_class>& cells) {
    const auto index_of = [&](std::size_t k) { return indices[k]; };
    return runs_of(indices.size(), index_of, [&](std::size_t k) {
        z_back_array_class cell = cells[indices[k]];
        cell.sel_bool = false;  // as write_grid_file stores it
        return encode_cell(cell);
    });
}

std::vector<std::size_t> delta_cells(std::span<const std::uint8_t> delta, std::size_t cells,
                                     const fs::path& file) {
    std::vector<std::size_t> indices;
    // Records each cell index in the order it is stored; the mask and bytes are not needed.
    for_each_delta_cell(delta, cells, file, [&](std::size_t i, std::uint64_t, const std::uint8_t*) {
        indices.push_back(i);
    });
    return indices;
}

void step_across_delta(std::span<const std::uint8_t> delta, std::vector<z_back_array_class>& cells,
                       std::size_t cols, const fs::path& file) {
    // This walk only validates, so a damaged state throws before any cell changes.
    for_each_delta_cell(delta, cells.size(), file,
                        [](std::size_t, std::uint64_t, const std::uint8_t*) {});
    for_each_delta_cell(
        delta, cells.size(), file, [&](std::size_t i, std::uint64_t mask, const std::uint8_t* x) {
            // old XOR (old XOR new) is new, and new XOR the same bytes is old, so one state serves
            // undo and redo.
            cell_bytes b = layout_bytes(cells[i]);
            for (std::size_t k = 0; k < b.size(); ++k) {
                if ((mask >> k) & 1) {
                    b[k] ^= *x++;
                }
            }
            // The view fields of the cell on screen survive the step.
            z_back_array_class fresh = with_view_of(decode_cell(b.data()), cells[i]);
            // A cell's coordinates are its place in the grid, whatever the record says.
            fresh.dot_true = {static_cast<std::int64_t>(i / cols),
                              static_cast<std::int64_t>(i % cols)};
            cells[i] = fresh;
        });
}

void apply_grid_patch(std::span<const std::uint8_t> patch, std::vector<z_back_array_class>& cells,
                      const fs::path& file) {
    // Unlike step_across_delta, the decoded record replaces the whole cell, view fields included;
    // only the selection is cleared.
    for_each_cell(patch, cells.size(), file, [&](std::size_t i, const std::uint8_t* b) {
        z_back_array_class fresh = decode_cell(b);
        fresh.sel_bool = false;
        cells[i] = fresh;
    });
}

}  // namespace pixora
