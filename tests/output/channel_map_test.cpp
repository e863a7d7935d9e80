// The channel map: universes per controller, channel numbers of every port
// and slot, colour orders and lamp types, and the SD writer's slot order.
#include "output/channel_map.h"

#include <gtest/gtest.h>

#include "output/sd_error.h"
#include "sd_test_project.h"

namespace pixora {
namespace {

using test::controller_with;
using test::layout_of;

TEST(ChannelMap, ControllersFollowOneAnotherInWholeUniverses) {
    controller_list list;
    for (int j = 0; j < 3; ++j) {
        list.push_back(controller_with(2, 100, {}));
    }
    // 2 ports x 100 RGB pixels = 600 channels: two universes of 510.
    const channel_map map(list, layout_of(2, 100), {4, 4});
    ASSERT_EQ(map.controllers().size(), 3u);
    for (int j = 0; j < 3; ++j) {
        const auto& c = map.controllers()[j];
        EXPECT_EQ(c.start_universe, 1 + 2 * j);
        EXPECT_EQ(c.universe_count, 2);
        EXPECT_EQ(c.first_channel, 1020 * j);
        EXPECT_EQ(c.channel_count, 600);
    }
    EXPECT_EQ(map.channel_count(), 2040 + 600);
    // Port 1 follows port 0: pixel 0 of port 1 is the 101st pixel.
    EXPECT_EQ(map.channel_of(0, 1, 0), 300);
    EXPECT_EQ(map.universe_of(map.channel_of(1, 1, 70)), 4);  // 1020 + 513 -> universe 4
}

TEST(ChannelMap, StoredStartUniversesAndUniverseSize) {
    controller_list list;
    list.push_back(controller_with(1, 10, {}));
    list.push_back(controller_with(1, 10, {}));
    list.push_back(controller_with(1, 10, {}));
    auto l = layout_of(1, 10);
    l.universe_channels = 512;
    l.start_universes = {5, 0};  // the second follows the first, the third has no entry
    const channel_map map(list, l, {2, 2});
    EXPECT_EQ(map.controllers()[0].start_universe, 5);
    EXPECT_EQ(map.controllers()[1].start_universe, 6);
    EXPECT_EQ(map.controllers()[2].start_universe, 7);
    EXPECT_EQ(map.controllers()[0].first_channel, 4 * 512);
}

TEST(ChannelMap, RefusesUnusableUniverses) {
    controller_list list;
    list.push_back(controller_with(1, 400, {}));  // 1200 channels: 3 universes
    list.push_back(controller_with(1, 400, {}));
    auto overlap = layout_of(1, 400);
    overlap.start_universes = {1, 3};
    EXPECT_THROW(channel_map(list, overlap, {2, 2}), sd_error);
    auto high = layout_of(1, 400);
    high.start_universes = {kMaxUniverse};
    EXPECT_THROW(channel_map(list, high, {2, 2}), sd_error);
    auto size = layout_of(1, 400);
    size.universe_channels = 513;
    EXPECT_THROW(channel_map(list, size, {2, 2}), sd_error);
}

TEST(ChannelMap, LampOutsideTheGridIsRefused) {
    controller_list list;
    list.push_back(controller_with(1, 2, {{0, 1, 5, 0}}));
    EXPECT_THROW(channel_map(list, layout_of(1, 2), {4, 4}), sd_error);
}

// Where one lamp of colour R 0x10, G 0x20, B 0x30, W 0x40 lands.
struct render_case {
    int rgb_class;
    int rgb_ord;
    std::vector<std::uint8_t> channels;
};

TEST(ChannelMap, RendersEveryLampTypeAndColourOrder) {
    const render_case cases[] = {
        {0, 0, {0x10, 0x20, 0x30}},
        {0, 1, {0x10, 0x30, 0x20}},
        {0, 2, {0x20, 0x10, 0x30}},
        {0, 3, {0x20, 0x30, 0x10}},
        {0, 4, {0x30, 0x10, 0x20}},
        {0, 5, {0x30, 0x20, 0x10}},
        {1, 0, {0x10, 0x20, 0x30, 0x40}},
        {1, 5, {0x30, 0x20, 0x10, 0x40}},
        {2, 0, {0x40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lamp type " + std::to_string(c.rgb_class) + ", order " +
                     std::to_string(c.rgb_ord));
        controller_list list;
        // Port 1, slot 1 of a 2 x 2 controller: the fourth pixel.
        list.push_back(controller_with(2, 2, {{1, 1, 1, 0}}));
        const channel_map map(list, layout_of(2, 2, c.rgb_class, c.rgb_ord), {2, 2});
        std::vector<std::uint8_t> frame(16, 0);
        const std::uint8_t lit[4] = {0x10, 0x20, 0x30, 0x40};
        std::copy(lit, lit + 4, frame.begin() + 8);  // row 1, column 0
        std::vector<std::uint8_t> out(static_cast<std::size_t>(map.channel_count()), 0xEE);
        map.render(frame.data(), out.data());
        const std::size_t n = c.channels.size();
        ASSERT_EQ(out.size(), 4 * n);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 3 * n, out.end()), c.channels);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 3 * n),
                  std::vector<std::uint8_t>(3 * n, 0));  // empty slots are black
    }
}

TEST(ChannelMap, CeilingsClipAndWLampsFallBackToTheBrightestColour) {
    controller_list list;
    list.push_back(controller_with(1, 2, {{0, 0, 0, 0}, {0, 1, 0, 1}}));
    auto l = layout_of(1, 2, 2);
    l.ceilings = {0x18, 255, 255, 0x30};
    const channel_map map(list, l, {1, 2});
    const std::uint8_t frame[8] = {0x20, 0x08, 0x10, 0x00,   // W unlit: brightest R, clipped
                                   0x00, 0x00, 0x00, 0x50};  // W lit, clipped
    std::uint8_t out[2] = {};
    map.render(frame, out);
    EXPECT_EQ(out[0], 0x18);
    EXPECT_EQ(out[1], 0x30);
}

TEST(ChannelMap, LampCellsAreInTheSdWritersSlotOrder) {
    const auto c = controller_with(2, 3, {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 2, 1, 1}});
    const frame_shape grid{2, 2};
    // Entry n * lanes + p; bit-plane lanes beyond the ports read nothing.
    EXPECT_EQ(lamp_cells(*c, 0, 2, 3, 2, grid), (std::vector<std::int32_t>{0, 4, -1, -1, -1, 12}));
    const auto planes = lamp_cells(*c, 0, 2, 3, 8, grid);
    EXPECT_EQ(planes.size(), 24u);
    EXPECT_EQ(planes[1], 4);
    EXPECT_EQ(planes[2 * 8 + 1], 12);
    EXPECT_EQ(std::count(planes.begin(), planes.end(), -1), 21);
}

}  // namespace
}  // namespace pixora
