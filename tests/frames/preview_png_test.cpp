/*
 * Tests the PNG preview encoder by reading its output back. chunks_of walks the chunk list after
 * the 8-byte signature and checks each CRC with zlib, and the pixel test then inflates the IDAT
 * payload to compare raw scanlines. The other tests check that an empty bitmap is refused with
 * frame_error, and that write_png_file leaves either the exact encoded bytes or no file at all,
 * with no .part file left over.
 */
#include "frames/preview_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

struct chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Reads a big-endian 32-bit value. b.at throws on a short buffer, so a truncated file ends the
// parse with an exception instead of reading past the end.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 |
           std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

// Splits a PNG file into its chunks, checking the signature and every CRC.
std::vector<chunk> chunks_of(const std::vector<std::uint8_t>& png) {
    const std::vector<std::uint8_t> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(sig.begin(), sig.end(), png.begin()));
    std::vector<chunk> out;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t len = be32(png, at);
        chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                {png.begin() + at + 8, png.begin() + at + 8 + len}};
        // Each chunk is laid out as length, type, data and CRC. The CRC covers the type and the
        // data, which is len + 4 bytes starting at the type field.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, len + 4);
        EXPECT_EQ(be32(png, at + 8 + len), crc) << c.type << " CRC";
        out.push_back(std::move(c));
        // 12 bytes of overhead per chunk (length, type and CRC), so the empty IEND chunk advances
        // the offset by exactly 12.
        at += 12 + len;
    }
    return out;
}

TEST(PreviewPng, WritesRgbPixelsCompositedOverBlack) {
    owned_bitmap b(3, 2, 0);
    b.view().set(0, 0, make_argb(255, 0, 0));
    b.view().set(1, 0, make_argb(0, 255, 0, 0));        // transparent: black
    b.view().set(2, 0, make_argb(255, 255, 255, 128));  // half over black
    b.view().set(0, 1, make_argb(127, 127, 127));
    b.view().set(2, 1, make_argb(1, 2, 3));
    const auto parts = chunks_of(encode_png(b.view()));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].type, "IHDR");
    // Width 3 and height 2 as big-endian words, then bit depth 8, PNG colour type 2 (RGB) and zero
    // compression, filter and interlace.
    EXPECT_EQ(parts[0].data, (std::vector<std::uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
    EXPECT_EQ(parts[1].type, "IDAT");
    EXPECT_EQ(parts[2].type, "IEND");
    // Each row is one filter byte plus three bytes per pixel, so 2 × (1 + 9) = 20 bytes. The spare
    // byte lets an overlong stream show up as a size mismatch after the resize.
    std::vector<std::uint8_t> raw(2 * (1 + 3 * 3) + 1);
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &size, parts[1].data.data(), parts[1].data.size()), Z_OK);
    raw.resize(size);
    // Each row starts with filter 0. White at alpha 128 over black gives 128. Pixel (1,1) was
    // never set, so it keeps the fill 0 and reads as black.
    EXPECT_EQ(raw, (std::vector<std::uint8_t>{0, 255, 0,   0,   0, 0, 0, 128, 128, 128,  //
                                              0, 127, 127, 127, 0, 0, 0, 1,   2,   3}));
}

TEST(PreviewPng, RefusesAnEmptyPicture) {
    owned_bitmap none(0, 5);
    EXPECT_THROW(encode_png(none.view()), frame_error);
}

TEST(PreviewPng, FileAppearsWholeOrNotAtAll) {
    test::temp_dir dir;
    owned_bitmap b(4, 4, make_argb(10, 20, 30));
    const auto file = dir / "shot.png";
    write_png_file(file, b.view());
    EXPECT_EQ(test::file_bytes(file), encode_png(b.view()));
    // The temporary .part file must be gone once the write succeeds.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

    const auto missing = dir / "no-such-folder" / "shot.png";
    EXPECT_THROW(write_png_file(missing, b.view()), frame_error);
    // A failed write must not leave a partial target behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace pixora
