/*
 * Checks that header fields, derived from a controller shape, IC code, ff_chip value, frame count
 * and first-controller flag, are written into a 512-byte block at an offset O stored in byte 0.
 * Parsing that block must give back the same offset and fields. One table drives both directions.
 * Each case is built under twenty seeds so the offset and filler change. Other tests bound the
 * offset and filler, show that filler differs by seed, damage headers the parser must refuse, and
 * feed counts make_header_fields must refuse.
 */
#include "output/sd_header.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "output/sd_error.h"

namespace pixora {
namespace {

// One table for writing and reading: the fields a write derives, and the
// bytes they must land on at O+k.
struct header_case {
    const char* name;
    // Format, ports, slots and a lamp class; the table's frame sizes show class 0 as 3 bytes per
    // lamp, class 1 as 4 and class 2 as 1 (8 × 512 × 3 = 12288, 4 × 100 × 4 = 1600, 2 × 5 × 1 =
    // 10).
    sd_shape shape;
    int icn;
    int ff_chip;
    std::int64_t frames;
    bool first;
    // Expected make_header_fields result; in the byte-format cases the last count is the frame
    // size divided by three and rounded down (12288 → 4096, 1600 → 533, 10 → 3).
    sd_header_fields fields;
    // Pairs of k and the byte expected at h[O + k]; bytes not listed are not checked.
    std::vector<std::pair<int, std::uint8_t>> bytes_at_offset;
};

// Worked numbers: 12288 is 0x3000, expected at O+9 and O+11 as 0x30 then 0x00, and 4096 is 0x1000
// at O+21 and O+22. A frame count of 70000 is 0x011170, split as 0x11 and 0x70 at O+6 and O+7 and
// 0x01 at O+23, which is why 0xFFFFFF is the largest count. IC 0x199 and ff_chip 0x1FF keep only
// their low byte, 0x99 and 0xFF.
const header_case kHeaderCases[] = {
    {"rgb_first_controller",
     {sd_format::byte_format, 8, 512, 0},
     4,
     9,
     100,
     true,
     {4, 9, true, 100, 12288, 12288, 4096},
     {{2, 4},     {3, 1},     {4, 2},     {5, 1},     {6, 0},  {7, 100}, {8, 0},
      {9, 0x30},  {10, 0x00}, {11, 0x30}, {12, 0x00}, {13, 0}, {14, 0},  {19, 1},
      {21, 0x10}, {22, 0x00}, {23, 0},    {24, 0},    {31, 9}, {48, 0}}},
    {"seventy_thousand_frames_second_controller",
     {sd_format::byte_format, 1, 1, 0},
     63,
     0x1FF,
     70000,
     false,
     {63, 0xFF, false, 70000, 3, 3, 1},
     {{0, 0x5A}, {1, 0x42}, {2, 63}, {4, 3}, {6, 0x11}, {7, 0x70}, {23, 0x01}, {31, 0xFF}}},
    {"rgbw_units_are_four_thirds",
     {sd_format::byte_format, 4, 100, 1},
     13,
     0,
     1,
     true,
     {13, 0, true, 1, 1600, 1600, 533},
     {{9, 0x06}, {10, 0x40}, {21, 0x02}, {22, 0x15}}},
    {"w_units_are_one_third",
     {sd_format::byte_format, 2, 5, 2},
     16,
     0,
     0,
     true,
     {16, 0, true, 0, 10, 10, 3},
     {{6, 0}, {7, 0}, {23, 0}, {9, 0}, {10, 10}, {21, 0}, {22, 3}}},
    {"bit_plane_second_count_is_slots",
     {sd_format::bit_plane, 8, 170, 0},
     0x199,
     3,
     0xFFFFFF,
     true,
     {0x99, 3, true, 0xFFFFFF, 4080, 1360, 1360},
     {{2, 0x99}, {6, 0xFF}, {7, 0xFF}, {23, 0xFF}, {11, 0x05}, {12, 0x50}}},
};

// Lets gtest print a failing case by its name instead of dumping the whole struct.
void PrintTo(const header_case& c, std::ostream* os) {
    *os << c.name;
}

class HeaderTable : public ::testing::TestWithParam<header_case> {};

TEST_P(HeaderTable, FieldsBytesAndParseAgree) {
    const auto& c = GetParam();
    // The fields are derived once; only the block built from them changes with the seed.
    const auto fields = make_header_fields(c.shape, c.icn, c.ff_chip, c.frames, c.first);
    EXPECT_EQ(fields, c.fields);
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        sd_random rng(seed);
        const auto h = build_sd_header(fields, rng);
        // The offset is drawn from the generator, so it is read back from byte 0 before the
        // expected bytes are located.
        const int o = h[0];
        ASSERT_GE(o, 1);
        ASSERT_LE(o, 63);
        for (const auto& [at, value] : c.bytes_at_offset) {
            EXPECT_EQ(h[o + at], value) << "O+" << at << " seed " << seed;
        }
        // The last byte is a check over the two bytes before it, computed modulo 256.
        EXPECT_EQ(h[511], static_cast<std::uint8_t>(h[509] + h[510] + 0x5A));
        const auto parsed = parse_sd_header(h);
        EXPECT_EQ(parsed.offset, o);
        EXPECT_EQ(parsed.fields, c.fields);
    }
}

INSTANTIATE_TEST_SUITE_P(SdHeader, HeaderTable, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Across 2000 seeds every offset from 1 to 63 must turn up, and bytes 1 to 510 never reach 255.
TEST(SdHeader, OffsetAndFillerStayInTheirRanges) {
    const auto fields = make_header_fields({sd_format::byte_format, 1, 1, 0}, 4, 0, 1, true);
    std::set<int> offsets;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        sd_random rng(seed);
        const auto h = build_sd_header(fields, rng);
        offsets.insert(h[0]);
        for (std::size_t i = 1; i < 511; ++i) {
            ASSERT_LE(h[i], 254) << "byte " << i << " seed " << seed;
        }
    }
    EXPECT_EQ(offsets.size(), 63u) << "every offset 1..63 is drawn";
    EXPECT_EQ(*offsets.begin(), 1);
    EXPECT_EQ(*offsets.rbegin(), 63);
}

// Two seeds must give different blocks for the same fields, so filler is never fixed.
TEST(SdHeader, FillerDiffersBetweenFiles) {
    const auto fields = make_header_fields({sd_format::byte_format, 1, 1, 0}, 4, 0, 1, true);
    sd_random a(1);
    sd_random b(2);
    EXPECT_NE(build_sd_header(fields, a), build_sd_header(fields, b));
}

// Each damage must be caught by the parser.
TEST(SdHeader, ParserRejectsDamagedHeaders) {
    const auto fields = make_header_fields({sd_format::byte_format, 1, 1, 0}, 4, 0, 1, true);
    sd_random rng(5);
    const auto good = build_sd_header(fields, rng);
    const int o = good[0];
    // Recomputes the check byte after an edit, so a refusal comes from the damaged field itself
    // and not from a stale check.
    auto fix_check = [](sd_header_bytes& h) { h[511] = sd_check_byte(h[509], h[510]); };
    struct damage {
        const char* name;
        int at;
        int value;
        bool refresh_check;
    };
    // The first two damages keep the old check byte on purpose, because the check itself is what
    // they break; the rest refresh it.
    const damage damages[] = {
        {"filler under the check byte", 509, good[509] ^ 1, false},
        {"check byte", 511, good[511] ^ 0x80, false},
        {"offset zero", 0, 0, true},
        {"offset 64", 0, 64, true},
        {"marker Z", o, 'Y', true},
        {"marker B", o + 1, 'C', true},
        {"fixed one at O+3", o + 3, 0, true},
        {"file kind", o + 4, 4, true},
        {"fixed zero at O+48", o + 48, 1, true},
    };
    for (const auto& d : damages) {
        auto h = good;
        h[d.at] = static_cast<std::uint8_t>(d.value);
        if (d.refresh_check) {
            fix_check(h);
        }
        EXPECT_THROW(parse_sd_header(h), sd_error) << d.name;
    }
    // A block one byte short of the full header must be refused.
    EXPECT_THROW(parse_sd_header(std::span(good).first(511)), sd_error) << "short";
    EXPECT_NO_THROW(parse_sd_header(good));
}

// The limits are a 24-bit frame count, fewer than 65536 bytes per frame (8 × 2047 × 4 = 65504
// passes), at most 8 ports, at least one slot, and lamp classes 0 to 2.
TEST(SdHeader, CountsThatDoNotFitAreRefused) {
    const sd_shape one{sd_format::byte_format, 1, 1, 0};
    EXPECT_NO_THROW(make_header_fields(one, 4, 0, 0xFFFFFF, true));
    EXPECT_THROW(make_header_fields(one, 4, 0, 0x1000000, true), sd_error);
    EXPECT_THROW(make_header_fields(one, 4, 0, -1, true), sd_error);
    // 8 ports x 2048 slots x 4 channels = 65536 bytes per frame: one too many.
    EXPECT_THROW(make_header_fields({sd_format::byte_format, 8, 2048, 1}, 4, 0, 1, true), sd_error);
    EXPECT_NO_THROW(make_header_fields({sd_format::byte_format, 8, 2047, 1}, 4, 0, 1, true));
    EXPECT_THROW(make_header_fields({sd_format::byte_format, 9, 1, 0}, 4, 0, 1, true), sd_error);
    EXPECT_THROW(make_header_fields({sd_format::byte_format, 1, 0, 0}, 4, 0, 1, true), sd_error);
    EXPECT_THROW(make_header_fields({sd_format::byte_format, 1, 1, 3}, 4, 0, 1, true), sd_error);
}

}  // namespace
}  // namespace pixora
