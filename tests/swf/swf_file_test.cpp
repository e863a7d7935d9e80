// The outer file layer: signatures and compression, the header fields, and
// the bit-level reader everything else is built on.
#include <gtest/gtest.h>

#include "sources/swf/movie.h"
#include "sources/swf/swf_error.h"
#include "sources/swf/swf_reader.h"
#include "swf/rich_movie.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

TEST(SwfFile, UncompressedZlibAndLzmaFilesGiveTheSameMovie) {
    const bytes plain = rich_movie('F');
    const QImage expected = render_frame(plain, 40, 30, 1);
    for (char c : {'F', 'C', 'Z'}) {
        SCOPED_TRACE(std::string(1, c) + "WS");
        const bytes file = rich_movie(c);
        const movie m = movie::parse(file);
        EXPECT_EQ(m.header().compression, c);
        EXPECT_EQ(m.header().version, 10);
        // file_length counts the whole uncompressed file, so all three signatures must report the
        // size of the plain FWS bytes.
        EXPECT_EQ(m.header().file_length, plain.size());
        EXPECT_EQ(m.header().frame_size.xmax, 800);
        EXPECT_EQ(m.header().frame_size.ymax, 600);
        EXPECT_DOUBLE_EQ(m.header().frame_rate, 24.0);
        EXPECT_EQ(m.header().frame_count, 3);
        // Frame 1 of each variant must render pixel for pixel like the uncompressed reference.
        EXPECT_EQ(render_frame(file, 40, 30, 1), expected);
    }
}

TEST(SwfFile, LongTagHeadersAreReadLikeShortOnes) {
    movie_builder m;
    shape_builder s;
    s.rect(0, 0, 2000, 2000, s.add_fill(solid(green)));
    bytes t = define_shape(1, s);
    // Dropping the first two bytes strips the short tag header, which assumes the DefineShape body
    // is under 63 bytes. The body is then rewrapped under the same code 32 with a forced six-byte
    // long header.
    const bytes body(t.begin() + 2, t.end());
    m.add(tag(32, body, true));
    place p;
    p.character = 1;
    p.matrix = mat{};
    m.add(place_object2(p)).frame();
    EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, green));
}

TEST(SwfReader, BitFieldsAreMostSignificantBitFirstAndSignExtended) {
    // 101 | 11110 | 0001 0011 ... : UB[3] = 5, SB[5] = -2, UB[4] = 1, then
    // a byte read skips the rest of the partly used byte.
    const std::uint8_t data[] = {0b1011'1110, 0b0001'0011, 0x34, 0x12, 0x00, 0x80, 0x01, 0x00};
    swf_reader r(data);
    EXPECT_EQ(r.ub(3), 5u);
    EXPECT_EQ(r.sb(5), -2);
    EXPECT_EQ(r.ub(4), 1u);
    EXPECT_EQ(r.u16(), 0x1234);  // realigned past 0b0011
    // The next four bytes 00 80 01 00 read as little-endian 16.16 give 0x00018000, which is 1.5.
    EXPECT_DOUBLE_EQ(r.fixed(), 1.5);
    // A zero-width signed field reads no bits and yields 0, so the reader is still exactly at the
    // end.
    EXPECT_EQ(r.sb(0), 0);
    EXPECT_TRUE(r.at_end());
}

// Each case overreads the same four bytes a different way. u32 then u8 needs five bytes, 32 bits
// then one more needs 33. The string after skipping two bytes has no terminator, and bytes(5) and
// seek(5) go past the four-byte size. A 33-bit field is over the width limit.
TEST(SwfReader, ReadsPastTheEndThrowInsteadOfOverrunning) {
    const std::uint8_t data[] = {0xff, 0x01, 'a', 'b'};
    struct {
        const char* name;
        void (*read)(swf_reader&);
    } cases[] = {
        {"u32",
         [](swf_reader& r) {
             r.u32();
             r.u8();
         }},
        {"bits",
         [](swf_reader& r) {
             r.ub(32);
             r.ub(1);
         }},
        {"string",
         [](swf_reader& r) {
             r.skip(2);
             r.string();
         }},
        {"bytes", [](swf_reader& r) { r.bytes(5); }},
        {"seek", [](swf_reader& r) { r.seek(5); }},
        {"too many bits", [](swf_reader& r) { r.ub(33); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader per case, so every read starts at offset 0 with nothing consumed by an
        // earlier case.
        swf_reader r(data, "test record");
        EXPECT_THROW(c.read(r), swf_error);
    }
}

}  // namespace
}  // namespace pixora::swf_test
