// The data part of one controller file, case by case, for both formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "output/sd_error.h"
#include "sd_test_project.h"

namespace pixora {
namespace {

using test::bytes;
using test::rgbw;

// Checks, case by case, the data section write_sd_files produces for one controller. Each
// data_case gives a model, port and slot counts, lamp type, colour order, ceilings, PWM and an
// optional gamma, along with the lamps lit per frame and the exact bytes expected.
// WritesExpectedBytes builds a one-row project with one column per lamp, runs the writer and
// compares the first controller's data byte for byte. The cases cover colour order, ceilings, PWM
// inversion, empty slots and ports, grouping of single-channel lamps across frames, the second
// model's layout and gamma; another test refuses out-of-range gammas.
struct lit_lamp {
    int port;
    int slot;
    std::vector<rgbw> per_frame;
};

// max is copied into the job's ceilings, in R, G, B, W order as the clipping cases use it.
struct data_case {
    std::string name;
    const char* model;
    int ports;
    int slots;
    int rgb_class;
    int ord;
    std::array<int, 4> max;
    bool pwm;
    std::vector<lit_lamp> lamps;
    bytes expected;
    std::optional<double> gamma{};
};

// Joins byte runs in order so that long expected outputs stay short to write.
bytes cat(std::initializer_list<bytes> parts) {
    bytes all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}
bytes rep(std::size_t n, std::uint8_t v) {
    return bytes(n, v);
}

constexpr const char* kByte = "QK-SD-4";
constexpr const char* kPlanes = "QK-SD-8";
// Every ceiling is at the full byte value, so no colour is clipped.
constexpr std::array<int, 4> kOpen{255, 255, 255, 255};

std::vector<data_case> data_cases() {
    return {
        {"grb_bit_reversed",
         kByte,
         1,
         1,
         0,
         2,
         kOpen,
         false,
         {{0, 0, {{0x10, 0x20, 0x30, 0}}}},
         {0x04, 0x08, 0x0C}},
        {"green_ceiling_clips",
         kByte,
         1,
         1,
         0,
         2,
         {255, 0x10, 255, 255},
         false,
         {{0, 0, {{0x10, 0x20, 0x30, 0}}}},
         {0x08, 0x08, 0x0C}},
        {"pwm_inverts_and_empty_slot_is_ff",
         kByte,
         1,
         2,
         0,
         0,
         kOpen,
         true,
         {{0, 0, {{0x10, 0x20, 0x30, 0}}}},
         {0xF7, 0xFB, 0xF3, 0xFF, 0xFF, 0xFF}},
        {"ceiling_before_pwm",
         kByte,
         1,
         1,
         0,
         0,
         {0x10, 255, 255, 255},
         true,
         {{0, 0, {{0xFF, 0, 0, 0}}}},
         {0xF7, 0xFF, 0xFF}},
        {"rgbw_channel_then_port",
         kByte,
         2,
         1,
         1,
         0,
         kOpen,
         false,
         {{0, 0, {{1, 2, 3, 4}}}, {1, 0, {{5, 6, 7, 8}}}},
         {0x80, 0xA0, 0x40, 0x60, 0xC0, 0xE0, 0x20, 0x10}},
        {"rgbw_order_keeps_w_last",
         kByte,
         1,
         1,
         1,
         5,
         kOpen,
         false,
         {{0, 0, {{1, 2, 3, 4}}}},
         {0xC0, 0x40, 0x80, 0x20}},
        {"slots_pad_every_port",
         kByte,
         2,
         2,
         0,
         0,
         kOpen,
         false,
         {{0, 0, {{1, 0, 0, 0}}}, {1, 1, {{0, 0, 3, 0}}}},
         cat({{0x80}, rep(5, 0), rep(5, 0), {0xC0}})},
        {"w_lamp_takes_w_else_brightest",
         kByte,
         3,
         1,
         2,
         0,
         kOpen,
         false,
         {{0, 0, {{0xFF, 0, 0, 0x20}}}, {1, 0, {{0x01, 0x08, 0x02, 0}}}},
         {0x04, 0x10, 0x00}},
        {"w_lamp_brightest_after_ceilings",
         kByte,
         1,
         1,
         2,
         0,
         {255, 1, 255, 255},
         false,
         {{0, 0, {{0x04, 0x80, 0, 0}}}},
         {0x20}},
        {"w_bgr_reverses_each_group",
         kByte,
         3,
         1,
         2,
         5,
         kOpen,
         false,
         {{0, 0, {{0, 0, 0, 1}}}, {1, 0, {{0, 0, 0, 2}}}, {2, 0, {{0, 0, 0, 3}}}},
         {0xC0, 0x40, 0x80}},
        {"w_grb_swaps_first_two",
         kByte,
         3,
         1,
         2,
         2,
         kOpen,
         false,
         {{0, 0, {{0, 0, 0, 1}}}, {1, 0, {{0, 0, 0, 2}}}, {2, 0, {{0, 0, 0, 3}}}},
         {0x40, 0x80, 0xC0}},
        {"w_groups_run_across_frames_tail_stays",
         kByte,
         1,
         2,
         2,
         5,
         kOpen,
         false,
         {{0, 0, {{0, 0, 0, 1}, {0, 0, 0, 3}}}, {0, 1, {{0, 0, 0, 2}, {0, 0, 0, 4}}}},
         {0xC0, 0x40, 0x80, 0x20}},
        {"planes_r_msb_of_port0",
         kPlanes,
         8,
         1,
         0,
         0,
         kOpen,
         false,
         {{0, 0, {{0x80, 0, 0, 0}}}},
         cat({{0x01}, rep(7, 0), rep(16, 0)})},
        {"planes_port_is_bit",
         kPlanes,
         8,
         1,
         0,
         0,
         kOpen,
         false,
         {{0, 0, {{0x01, 0, 0, 0}}}, {3, 0, {{0, 0xFF, 0, 0}}}},
         cat({rep(7, 0), {0x01}, rep(8, 0x08), rep(8, 0)})},
        {"planes_ignore_order_and_reversal",
         kPlanes,
         8,
         1,
         0,
         2,
         kOpen,
         false,
         {{0, 0, {{0x80, 0x01, 0, 0}}}},
         cat({{0x01}, rep(7, 0), rep(7, 0), {0x01}, rep(8, 0)})},
        {"planes_pwm_empty_is_ones_missing_port_zero",
         kPlanes,
         2,
         2,
         0,
         0,
         kOpen,
         true,
         {{0, 0, {{0xFF, 0xFF, 0xFF, 0}}}},
         cat({rep(24, 0x02), rep(24, 0x03)})},
        {"planes_rgbw",
         kPlanes,
         8,
         1,
         1,
         0,
         kOpen,
         false,
         {{1, 0, {{0, 0, 0, 0x40}}}},
         cat({rep(24, 0), {0x00, 0x02}, rep(6, 0)})},
        {"planes_w_lamps",
         kPlanes,
         8,
         1,
         2,
         0,
         kOpen,
         false,
         {{0, 0, {{0, 0, 0x80, 0}}}, {7, 0, {{0, 0, 0, 0x01}}}},
         {0x01, 0, 0, 0, 0, 0, 0, 0x80}},
        // 255 * (128 / 255)^2 = 64: the curve follows the ceiling (R 255 -> 128 -> 64).
        {"planes_gamma_after_ceiling",
         kPlanes,
         8,
         1,
         0,
         0,
         {128, 255, 255, 255},
         false,
         {{0, 0, {{0xFF, 0x80, 0xFF, 0}}}},
         cat({{0, 0x01}, rep(6, 0), {0, 0x01}, rep(6, 0), rep(8, 0x01)}),
         2.0},
        // PWM inverts the curved value: R 0x80 -> 64 -> 0xBF on port 0; the
        // empty ports read black, 0 through the curve, all ones inverted.
        {"planes_gamma_then_pwm",
         kPlanes,
         8,
         1,
         0,
         0,
         kOpen,
         true,
         {{0, 0, {{0x80, 0, 0xFF, 0}}}},
         cat({{0xFF, 0xFE}, rep(6, 0xFF), rep(8, 0xFF), rep(8, 0xFE)}),
         2.0},
    };
}

// Lets gtest print a failing case by its name instead of dumping its fields.
void PrintTo(const data_case& c, std::ostream* os) {
    *os << c.name;
}

class DataTable : public ::testing::TestWithParam<data_case> {};

TEST_P(DataTable, WritesExpectedBytes) {
    const auto& c = GetParam();
    // The frame count comes from the first lamp, so every lamp must list that many per_frame
    // entries.
    const int frames = static_cast<int>(c.lamps.front().per_frame.size());
    const int cols = static_cast<int>(c.lamps.size());
    test::sd_project p(c.ports, c.slots, 1, cols, frames);
    p.job.model_name = c.model;
    // This compares pointers, which matches because the cases store the kPlanes and kByte
    // constants themselves.
    p.job.ic.icn = c.model == kPlanes ? 151 : 4;
    p.job.params.lamp_kind = c.rgb_class;
    p.job.params.rgb_ord = c.ord;
    p.job.params.ceilings = c.max;
    p.job.pwm = c.pwm;
    p.job.gamma = c.gamma;
    std::vector<test::lamp_at> at;
    for (int i = 0; i < cols; ++i) {
        const auto& l = c.lamps[i];
        // Lamp i sits on row 0, column i, and its frames are written into that cell.
        at.push_back({l.port, l.slot, 0, i});
        for (int f = 0; f < frames; ++f) {
            p.set_cell(f, 0, i, l.per_frame[f]);
        }
    }
    p.add_controller(at);
    p.save_frames();
    const auto result = write_sd_files(p.job);
    EXPECT_EQ(result.outcome, sd_outcome::written);
    EXPECT_EQ(p.data(0), c.expected);
}

TEST(SdGamma, AGammaOutsideTheRangeIsRefused) {
    // Zero, a negative value, 5.5 and NaN must each make the writer throw.
    for (const double g : {0.0, -1.0, 5.5, std::numeric_limits<double>::quiet_NaN()}) {
        test::sd_project p(1, 1, 1, 1, 1);
        p.job.model_name = kByte;
        p.job.ic.icn = 4;
        p.job.gamma = g;
        p.add_controller({{0, 0, 0, 0}});
        p.save_frames();
        EXPECT_THROW(write_sd_files(p.job), sd_error) << g;
    }
}

// Case names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SdData, DataTable, ::testing::ValuesIn(data_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pixora
