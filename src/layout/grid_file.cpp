/*
 * Encodes and decodes the fixed 64-byte cell record, and reads and writes whole grid files with
 * POSIX calls. encode_cell places each field at a fixed little-endian offset and leaves bytes 12
 * to 15, 45 to 47 and 60 to 63 zero; decode_cell ignores those bytes. write_grid_file encodes
 * cells into chunks of up to 16384 records and writes each chunk in full. read_grid_file checks
 * the file's length against rows times cols before reading chunk by chunk. Every failure becomes a
 * grid_file_error whose message is built by english.
 */
#include "layout/grid_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <system_error>
#include <utility>

namespace pixora {

namespace {

// Writes the low byte first, whatever the host order; signed values pass through their unsigned
// type, so put<std::int32_t> of -2 writes FE FF FF FF.
template <typename T>
void put(cell_bytes& b, std::size_t at, T v) {
    using U = std::make_unsigned_t<T>;
    auto u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

template <typename T>
T get(const std::uint8_t* b, std::size_t at) {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        u |= static_cast<U>(static_cast<U>(b[at + i]) << (8 * i));
    }
    return static_cast<T>(u);
}

}  // namespace

cell_bytes encode_cell(const z_back_array_class& c) {
    cell_bytes b{};
    put<std::int32_t>(b, 0, c.cir_count);
    // Floats are stored as their bit patterns, so they read back exactly.
    put<std::uint32_t>(b, 4, std::bit_cast<std::uint32_t>(c.dot.x));
    put<std::uint32_t>(b, 8, std::bit_cast<std::uint32_t>(c.dot.y));
    put<std::int64_t>(b, 16, c.dot_true.h);
    put<std::int64_t>(b, 24, c.dot_true.w);
    put<std::uint32_t>(b, 32, c.dotcolor);
    b[36] = c.dis_clor.R;
    b[37] = c.dis_clor.G;
    b[38] = c.dis_clor.B;
    b[39] = c.dis_clor.W;
    b[40] = c.level;
    b[41] = c.display ? 1 : 0;
    b[42] = c.sel_bool ? 1 : 0;
    b[43] = c.Invalid ? 1 : 0;
    b[44] = c.has_cir ? 1 : 0;
    put<std::int32_t>(b, 48, c.t_array_num.tcontoller_n);
    put<std::int32_t>(b, 52, c.t_array_num.port_n);
    put<std::int32_t>(b, 56, c.t_array_num.pix);
    return b;
}

z_back_array_class decode_cell(const std::uint8_t* b) {
    z_back_array_class c;
    c.cir_count = get<std::int32_t>(b, 0);
    c.dot = {std::bit_cast<float>(get<std::uint32_t>(b, 4)),
             std::bit_cast<float>(get<std::uint32_t>(b, 8))};
    c.dot_true = {get<std::int64_t>(b, 16), get<std::int64_t>(b, 24)};
    c.dotcolor = get<std::uint32_t>(b, 32);
    c.dis_clor = {b[36], b[37], b[38], b[39]};
    c.level = b[40];
    // Any nonzero byte reads as true.
    c.display = b[41] != 0;
    c.sel_bool = b[42] != 0;
    c.Invalid = b[43] != 0;
    c.has_cir = b[44] != 0;
    c.t_array_num = {get<std::int32_t>(b, 48), get<std::int32_t>(b, 52), get<std::int32_t>(b, 56)};
    return c;
}

namespace {

std::string address_text(const lamp_address& a) {
    return "(" + std::to_string(a.tcontoller_n) + ", " + std::to_string(a.port_n) + ", " +
           std::to_string(a.pix) + ")";
}

std::string english(const grid_file_problem& p) {
    const std::string file = p.file.string();
    const std::string at =
        "the lamp in row " + std::to_string(p.row) + ", column " + std::to_string(p.col);
    switch (p.what) {
        case grid_file_problem::kind::cannot_read:
            return "Cannot read the lamp grid file " + file + ": " + p.cause;
        case grid_file_problem::kind::cannot_write:
            return "Cannot write the lamp grid file " + file + ": " + p.cause;
        case grid_file_problem::kind::wrong_length:
            return "The lamp grid file " + file + " is damaged: it is " + std::to_string(p.length) +
                   " bytes long, the grid needs " + std::to_string(p.expected);
        case grid_file_problem::kind::address_outside:
            return "The lamp grid file " + file + " is damaged: " + at + " has the address " +
                   address_text(p.address) + ", outside " + std::to_string(p.ports) + " ports of " +
                   std::to_string(p.slots) + " lamps";
        case grid_file_problem::kind::address_twice:
            return "The lamp grid file " + file + " is damaged: " + at + " and the lamp in row " +
                   std::to_string(p.first_row) + ", column " + std::to_string(p.first_col) +
                   " both have the address " + address_text(p.address);
    }
    // Reached only by a kind value outside the listed enumerators.
    return "The lamp grid file " + file + " is damaged";
}

std::string errno_text(int err) {
    // generic_category gives the text for a POSIX errno value.
    return std::error_code(err, std::generic_category()).message();
}

[[noreturn]] void fail(grid_file_problem::kind what, const std::filesystem::path& path, int err) {
    grid_file_problem p;
    p.what = what;
    p.file = path;
    p.cause = errno_text(err);
    throw grid_file_error(p);
}

// A descriptor that closes itself.
class fd_guard {
  public:
    explicit fd_guard(int fd) : fd_(fd) {}
    fd_guard(const fd_guard&) = delete;
    fd_guard& operator=(const fd_guard&) = delete;
    // A negative descriptor, from a failed open or left after close(), is not closed again.
    ~fd_guard() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now, so a failure of the close is seen.
    int close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

constexpr std::size_t kChunkCells = 16384;

}  // namespace

grid_file_error::grid_file_error(grid_file_problem problem)
    : error(english(problem)), problem_(std::move(problem)) {}

void write_grid_file(const std::filesystem::path& path,
                     const std::vector<z_back_array_class>& cells) {
    fd_guard fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        fail(grid_file_problem::kind::cannot_write, path, errno);
    }
    std::vector<std::uint8_t> buf;
    buf.reserve(kChunkCells * kCellRecordSize);
    off_t written = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The record is copied so that sel_bool can be cleared without touching the caller's
        // cells.
        auto cell = cells[i];
        cell.sel_bool = false;
        const auto b = encode_cell(cell);
        buf.insert(buf.end(), b.begin(), b.end());
        // A chunk is written out when it holds 16384 records or after the last cell; an empty
        // vector writes nothing and leaves an empty file.
        if (buf.size() < kChunkCells * kCellRecordSize && i + 1 < cells.size()) {
            continue;
        }
        for (std::size_t done = 0; done < buf.size();) {
            const ssize_t n = ::write(fd.get(), buf.data() + done, buf.size() - done);
            // An interrupted write is retried, and a write of zero bytes is reported as ENOSPC.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                fail(grid_file_problem::kind::cannot_write, path, n < 0 ? errno : ENOSPC);
            }
            done += static_cast<std::size_t>(n);
        }
        // The disk starts on each chunk while the next is encoded, so the
        // sync that makes the file durable has little left to wait for.
        ::sync_file_range(fd.get(), written, static_cast<off_t>(buf.size()), SYNC_FILE_RANGE_WRITE);
        // written is the file offset of the next chunk, as sync_file_range needs it.
        written += static_cast<off_t>(buf.size());
        buf.clear();
    }
    // Closing here lets an error reported by close become cannot_write instead of being dropped in
    // the destructor.
    if (fd.close() != 0) {
        fail(grid_file_problem::kind::cannot_write, path, errno);
    }
}

std::vector<z_back_array_class> read_grid_file(const std::filesystem::path& path, std::int64_t rows,
                                               std::int64_t cols) {
    fd_guard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        fail(grid_file_problem::kind::cannot_read, path, errno);
    }
    // Negative rows or columns count as zero, so such a grid expects an empty file.
    const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(rows, 0) *
                                                  std::max<std::int64_t>(cols, 0));
    // A file that is not a regular file is also reported as wrong_length, with its stat size.
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != count * kCellRecordSize) {
        grid_file_problem p;
        p.what = grid_file_problem::kind::wrong_length;
        p.file = path;
        p.length = static_cast<std::uint64_t>(st.st_size);
        p.expected = count * kCellRecordSize;
        throw grid_file_error(p);
    }
    std::vector<z_back_array_class> cells;
    cells.reserve(count);
    std::vector<std::uint8_t> buf(kChunkCells * kCellRecordSize);
    while (cells.size() < count) {
        // Each round reads a full buffer or the rest of the grid: 40000 cells arrive as 16384,
        // 16384 and 7232.
        const std::size_t want =
            std::min<std::uint64_t>(buf.size(), (count - cells.size()) * kCellRecordSize);
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::read(fd.get(), buf.data() + got, want - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // The file shrank under us, or the disk failed.
                fail(grid_file_problem::kind::cannot_read, path, n < 0 ? errno : EIO);
            }
            got += static_cast<std::size_t>(n);
        }
        // want is always a multiple of 64, so every byte read is decoded.
        for (std::size_t i = 0; i < want / kCellRecordSize; ++i) {
            cells.push_back(decode_cell(buf.data() + i * kCellRecordSize));
            cells.back().sel_bool = false;
        }
    }
    return cells;
}

}  // namespace pixora
