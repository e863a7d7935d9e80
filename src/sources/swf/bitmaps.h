// Decoding of the SWF bitmap tags into premultiplied ARGB images: JPEG (with
// shared tables or its own, PNG and GIF too since SWF 8), JPEG with a
// separate zlib alpha plane, and the zlib lossless formats.
#pragma once

#include <cstdint>
#include <span>

#include <QImage>

namespace pixora {

// DefineBits: JPEG image data that relies on the movie's JPEGTables.
QImage decode_define_bits(std::span<const std::uint8_t> image,
                          std::span<const std::uint8_t> tables);
// DefineBitsJPEG2: JPEG, PNG or GIF data.
QImage decode_jpeg2(std::span<const std::uint8_t> data);
// DefineBitsJPEG3 (`deblock` false) and DefineBitsJPEG4 (`deblock` true),
// body after the character id.
QImage decode_jpeg3(std::span<const std::uint8_t> body, bool deblock);
// DefineBitsLossless (version 1) and DefineBitsLossless2 (version 2), body
// after the character id.
QImage decode_lossless(std::span<const std::uint8_t> body, int version);

}  // namespace pixora
