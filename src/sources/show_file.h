// Show files of other controller software (".qk", ".tol"): a 14-byte header
// and then N pictures of R rows by C columns, 3 bytes (red, green, blue) per
// pixel, each byte half the brightness it stands for.
//
//     offset  size       content (numbers big-endian)
//     0       2          not interpreted
//     2       2          N, pictures
//     4       2          R, rows per picture
//     6       2          C, columns per picture
//     8       6          not interpreted
//     14      N*R*C*3    the pictures, rows from the top, pixels from the left
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frames/file_handle.h"

namespace pixora {

inline constexpr std::uint64_t kShowHeaderBytes = 14;
// Pictures larger than this are not from a pixel controller; the limits keep
// a damaged header from making us allocate gigabytes for one picture.
inline constexpr int kMaxShowSide = 4096;
inline constexpr std::int64_t kMaxShowPixels = std::int64_t{1} << 22;

struct show_header {
    int pictures = 0;  // N
    int rows = 0;      // R
    int cols = 0;      // C
    std::uint64_t picture_bytes() const { return std::uint64_t(rows) * std::uint64_t(cols) * 3; }
    std::uint64_t data_bytes() const { return picture_bytes() * std::uint64_t(pictures); }
};

// Reads and checks the header against the file's size. `head` is the start
// of the file (at least kShowHeaderBytes of it unless the file is shorter).
// Throws source_error, naming `name`, for a file too short for its header,
// one without pictures, pictures of no pixels or beyond the limits, and a
// header that promises more picture data than the file holds.
show_header parse_show_header(std::span<const std::uint8_t> head, std::uint64_t file_size,
                              const std::string& name);

// One stored picture (R*C*3 bytes) as a C x R opaque picture whose every
// channel is the stored byte doubled, modulo 256.
QImage decode_show_picture(std::span<const std::uint8_t> stored, int rows, int cols);

class show_file {
  public:
    // Opens the file and checks its header; pictures are read one at a time.
    explicit show_file(const std::filesystem::path& file);
    // A show file already in memory (the fuzzer, tests).
    show_file(std::vector<std::uint8_t> bytes, std::string name);

    const show_header& header() const { return header_; }
    int pictures() const { return header_.pictures; }
    const std::string& name() const { return name_; }

    // Picture k, 1-based, with one positioned read; all black for a number
    // outside 1..N.
    QImage picture(int k) const;

  private:
    void read_stored(int k, std::span<std::uint8_t> out) const;

    std::optional<file_handle> file_;
    std::vector<std::uint8_t> bytes_;
    std::string name_;
    show_header header_;
};

}  // namespace pixora
