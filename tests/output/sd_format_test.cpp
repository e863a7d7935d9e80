/*
 * Checks the format-level rules the SD writer depends on. A model name picks the writer format.
 * Each format has its own set of IC codes it writes data for. Colour orders are looked up by
 * index, bytes are bit-reversed, and the parameters are turned into configuration rows.
 */
#include "output/sd_format.h"

#include <gtest/gtest.h>

#include "output/sd_error.h"
#include "output/sd_writer.h"

namespace pixora {
namespace {

// Only the exact text QK-SD-8 selects the bit-plane writer; a different case, a trailing space, an
// extra digit, another model or an empty name all fall back to the byte format.
TEST(SdFormat, ModelNameChoosesTheWriterExactly) {
    const std::pair<const char*, sd_format> cases[] = {
        {"QK-SD-8", sd_format::bit_plane},    {"qk-sd-8", sd_format::byte_format},
        {"QK-SD-8 ", sd_format::byte_format}, {"QK-SD-80", sd_format::byte_format},
        {"QK-SD-4", sd_format::byte_format},  {"", sd_format::byte_format},
    };
    for (const auto& [model, format] : cases) {
        EXPECT_EQ(format_for_model(model), format) << '"' << model << '"';
    }
}

// The row expected true for each format adds up to the count checked below (seven byte-format
// codes, six bit-plane codes), so these rows are the whole supported set; 4 + 256 shows a code is
// not cut down to its low byte before lookup.
TEST(SdFormat, EachWriterDrivesItsOwnIcCodes) {
    struct ic_case {
        sd_format format;
        int icn;
        bool data;
    };
    const ic_case cases[] = {
        {sd_format::byte_format, 4, true},        {sd_format::byte_format, 13, true},
        {sd_format::byte_format, 16, true},       {sd_format::byte_format, 17, true},
        {sd_format::byte_format, 32, true},       {sd_format::byte_format, 52, true},
        {sd_format::byte_format, 63, true},       {sd_format::byte_format, 0, false},
        {sd_format::byte_format, 5, false},       {sd_format::byte_format, 151, false},
        {sd_format::byte_format, 4 + 256, false}, {sd_format::bit_plane, 151, true},
        {sd_format::bit_plane, 152, true},        {sd_format::bit_plane, 153, true},
        {sd_format::bit_plane, 154, true},        {sd_format::bit_plane, 155, true},
        {sd_format::bit_plane, 158, true},        {sd_format::bit_plane, 156, false},
        {sd_format::bit_plane, 157, false},       {sd_format::bit_plane, 150, false},
        {sd_format::bit_plane, 4, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writes_data_for(c.format, c.icn), c.data) << c.icn;
    }
    EXPECT_EQ(supported_ics(sd_format::byte_format).size(), 7u);
    EXPECT_EQ(supported_ics(sd_format::bit_plane).size(), 6u);
}

// Indices 0 to 5 map to the names in this list, and 6 or -1 throw sd_error.
TEST(SdFormat, ColourOrdersInListOrder) {
    const char* names[] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    for (int i = 0; i < kColourOrderCount; ++i) {
        const auto& order = colour_order_at(i);
        EXPECT_EQ(order.name, names[i]);
        // The position of each channel spells the name: name[position[ch]] is ch's letter.
        for (int ch = 0; ch < 3; ++ch) {
            // Worked case GRB: R sits at position 1, G at 0 and B at 2, so name[position[ch]]
            // gives back R, G, B in turn.
            EXPECT_EQ(order.name[order.position[ch]], "RGB"[ch]) << order.name;
        }
    }
    EXPECT_THROW(colour_order_at(6), sd_error);
    EXPECT_THROW(colour_order_at(-1), sd_error);
}

// Bit k moves to bit 7 - k: 0x10 (bit 4) becomes 0x08 (bit 3), and 0x30 becomes 0x0C.
TEST(SdFormat, BitReversal) {
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0x01, 0x80}, {0x0F, 0xF0}, {0x10, 0x08}, {0x20, 0x04}, {0x30, 0x0C}, {0xFF, 0xFF}, {0, 0}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(reverse_bits(in), out) << int(in);
    }
}

// Ceilings in R, G, B, W order become maxr to maxw as decimal text, then rgbw_ord, then pwm
// written as 1 or 0 from the boolean argument.
TEST(SdFormat, ConfigurationRowsForTheCaller) {
    project_params p;
    p.ceilings = {1, 22, 255, 0};
    p.rgb_ord = 5;
    const std::vector<sd_config_row> expected = {{"maxr", "1"}, {"maxg", "22"},    {"maxb", "255"},
                                                 {"maxw", "0"}, {"rgbw_ord", "5"}, {"pwm", "1"}};
    EXPECT_EQ(sd_config_rows(p, true), expected);
    EXPECT_EQ(sd_config_rows(p, false).back(), (sd_config_row{"pwm", "0"}));
}

}  // namespace
}  // namespace pixora
