// The lamp-grid file: h x w cell records of 64 bytes, row 0 first, all numbers
// little-endian, no header. The same 64-byte image is what port slots hold.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "layout/records.h"

namespace pixora {

constexpr std::size_t kCellRecordSize = 64;
using cell_bytes = std::array<std::uint8_t, kCellRecordSize>;

cell_bytes encode_cell(const z_back_array_class& cell);
z_back_array_class decode_cell(const std::uint8_t* bytes);

class grid_file_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the cells beside the target and renames the result over it, so a
// failed write leaves the previous grid file as it was.
void write_grid_file(const std::filesystem::path& path,
                     const std::vector<z_back_array_class>& cells);

// Reads up to `count` records; fewer when the file is shorter.
std::vector<z_back_array_class> read_grid_file(const std::filesystem::path& path,
                                               std::size_t count);

}  // namespace pixora
