#include "layout/grid_file.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

namespace pixora {

namespace {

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
    c.display = b[41] != 0;
    c.sel_bool = b[42] != 0;
    c.Invalid = b[43] != 0;
    c.has_cir = b[44] != 0;
    c.t_array_num = {get<std::int32_t>(b, 48), get<std::int32_t>(b, 52), get<std::int32_t>(b, 56)};
    return c;
}

void write_grid_file(const std::filesystem::path& path,
                     const std::vector<z_back_array_class>& cells) {
    auto tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw grid_file_error("File already exists: " + path.string());
        }
        std::vector<char> buf;
        constexpr std::size_t kChunk = 16384;
        buf.reserve(kChunk * kCellRecordSize);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto b = encode_cell(cells[i]);
            buf.insert(buf.end(), b.begin(), b.end());
            if (buf.size() >= kChunk * kCellRecordSize || i + 1 == cells.size()) {
                out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
                buf.clear();
            }
        }
        out.close();
        if (out.fail()) {
            std::filesystem::remove(tmp);
            throw grid_file_error("Cannot write the lamp grid to " + path.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp);
        throw grid_file_error("Cannot replace " + path.string() + ": " + ec.message());
    }
}

std::vector<z_back_array_class> read_grid_file(const std::filesystem::path& path,
                                               std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw grid_file_error("Cannot open the lamp grid file " + path.string());
    }
    std::vector<z_back_array_class> cells;
    std::vector<std::uint8_t> buf(16384 * kCellRecordSize);
    while (cells.size() < count) {
        const std::size_t want = std::min(buf.size(), (count - cells.size()) * kCellRecordSize);
        in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in.gcount()) / kCellRecordSize;
        for (std::size_t i = 0; i < got; ++i) {
            cells.push_back(decode_cell(buf.data() + i * kCellRecordSize));
        }
        if (got * kCellRecordSize < want) {
            break;
        }
    }
    return cells;
}

}  // namespace pixora
