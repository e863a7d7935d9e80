// The lamp-grid file: h x w cell records of 64 bytes, row 0 first, all numbers
// little-endian, no header. The same 64-byte image is what port slots hold.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/error.h"
#include "layout/records.h"

namespace pixora {

constexpr std::size_t kCellRecordSize = 64;
using cell_bytes = std::array<std::uint8_t, kCellRecordSize>;

cell_bytes encode_cell(const z_back_array_class& cell);
z_back_array_class decode_cell(const std::uint8_t* bytes);

// What is wrong with a lamp-grid file, in enough detail for the layer above
// to say it in the interface language.
struct grid_file_problem {
    enum class kind { cannot_read, cannot_write, wrong_length, address_outside, address_twice };
    kind what = kind::cannot_read;
    std::filesystem::path file;
    std::string cause;           // the system's text, for cannot_read and cannot_write
    std::uint64_t length = 0;    // wrong_length: the file's length in bytes
    std::uint64_t expected = 0;  // wrong_length: rows x columns x 64
    std::int64_t row = 0;        // the lamp at fault
    std::int64_t col = 0;
    std::int64_t first_row = 0;  // address_twice: the lamp that holds the address first
    std::int64_t first_col = 0;
    lamp_address address;
    int ports = 0;  // address_outside: the ports and slots the project has
    int slots = 0;
};

// The message is English; problem() has the facts for another language.
class grid_file_error : public error {
  public:
    explicit grid_file_error(grid_file_problem problem);
    const grid_file_problem& problem() const { return problem_; }

  private:
    grid_file_problem problem_;
};

// Writes the cells to `path` (created, or cut to zero) as they are to be
// stored: a selection is view state, so every record is written unselected.
// The caller writes a staged file and renames it into place.
void write_grid_file(const std::filesystem::path& path,
                     const std::vector<z_back_array_class>& cells);

// Reads a grid of rows x columns cells. A file of any other length is refused,
// never read in part. Every record reads unselected.
std::vector<z_back_array_class> read_grid_file(const std::filesystem::path& path, std::int64_t rows,
                                               std::int64_t cols);

}  // namespace pixora
