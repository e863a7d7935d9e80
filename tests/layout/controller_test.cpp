/*
 * Tests TController_Class, which holds lamp records in per-port slots. item() places lamps at a
 * fill cursor and colours them, set_item and del_port_pix edit slots directly, a port-0 selection
 * buffer collects and stably sorts records by address, and Create_2 builds controllers and
 * notifies an observer. The last test runs renumber_controllers over a list after a removal and
 * gathers each lamp's new address through a callback. Slot counts (get_port_count) and filled
 * counts (get_port_reality_count) are checked separately throughout.
 */
#include "layout/controller.h"

#include <gtest/gtest.h>

#include <map>

#include "layout/renumber.h"

namespace pixora {
namespace {

constexpr argb kRed = make_argb(255, 0, 0);
constexpr argb kGreen = make_argb(0, 255, 0);
constexpr argb kBlue = make_argb(0, 0, 255);
constexpr argb kYellow = make_argb(255, 255, 0);

// A record at a grid row and column, marked as having a lamp.
z_back_array_class lamp(int row, int col) {
    z_back_array_class r;
    r.dot_true = {row, col};
    r.has_cir = true;
    return r;
}

TEST(ControllerItem, FillsPortsInOrderUntilFull) {
    TController_Class c(2, 3, 3);
    // Cursor fields are controller, port and pixel. Filling starts at controller 1, port 0, pixel
    // 0.
    c.set_fill_cursor(1, 0, 0);
    const lamp_address expected[] = {{1, 0, 0}, {1, 0, 1}, {1, 0, 2},
                                     {1, 1, 0}, {1, 1, 1}, {1, 1, 2}};
    // With three lamps a port, the fourth lamp wraps to port 1, pixel 0.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(c.item(lamp(0, i)));
        const auto& e = expected[i];
        EXPECT_EQ(c.get_item(e.port_n, e.pix).t_array_num, e);
        EXPECT_EQ(c.get_item(e.port_n, e.pix).dot_true, (mouse_infoClass{0, i}));
    }
    EXPECT_EQ(c.get_port_reality_count(0), 3);
    EXPECT_EQ(c.get_port_reality_count(1), 3);
    // A snapshot of port 1, used to show that the refused lamp changes nothing.
    const auto before1 = c.port(1);
    EXPECT_FALSE(c.item(lamp(5, 5)));
    EXPECT_EQ(c.fill_cursor(), (lamp_address{1, 1, 0})) << "only the pixel index is reset";
    EXPECT_EQ(c.port(1), before1);
    EXPECT_EQ(c.get_port_reality_count(1), 3);
}

TEST(ControllerItem, RefusesACursorBeyondThePorts) {
    TController_Class c(2, 3, 3);
    // Port 2 does not exist on a two-port controller, so the lamp is refused and the cursor stays
    // put.
    c.set_fill_cursor(1, 2, 0);
    EXPECT_FALSE(c.item(lamp(0, 0)));
    EXPECT_EQ(c.fill_cursor(), (lamp_address{1, 2, 0}));
}

TEST(ControllerItem, ColoursByGlobalPortWithMagentaFirstLamp) {
    struct colour_case {
        int controller, ports, port;
        argb expected;
    };
    // The cases fit a global port of (controller − 1) × ports + port, with colours cycling red,
    // green, blue and yellow. For example, controller 2 with 8 ports, port 1, is global port 9,
    // which gives green.
    const colour_case cases[] = {
        {1, 8, 0, kRed}, {1, 8, 1, kGreen}, {1, 8, 2, kBlue},  {1, 8, 3, kYellow},
        {1, 8, 4, kRed}, {2, 8, 1, kGreen}, {2, 4, 1, kGreen}, {3, 1, 0, kBlue},
    };
    for (const auto& t : cases) {
        TController_Class c(t.ports, 4, 4);
        c.set_fill_cursor(t.controller, t.port, 0);
        ASSERT_TRUE(c.item(lamp(0, 0)));
        ASSERT_TRUE(c.item(lamp(0, 1)));
        // The lamp at pixel 0 of a port gets kFirstLampColour whatever its port.
        EXPECT_EQ(c.get_item(t.port, 0).dotcolor, kFirstLampColour);
        EXPECT_EQ(c.get_item(t.port, 1).dotcolor, t.expected)
            << "controller " << t.controller << " port " << t.port;
    }
    // A negative global port keeps the colour the lamp came with.
    TController_Class c(1, 4, 4);
    // Controller −2 gives a negative global port. Starting at pixel 1 keeps the first-lamp colour
    // from overriding the result.
    c.set_fill_cursor(-2, 0, 1);
    auto rec = lamp(0, 0);
    rec.dotcolor = 0x11223344;
    ASSERT_TRUE(c.item(rec));
    EXPECT_EQ(c.get_item(0, 1).dotcolor, 0x11223344u);
}

TEST(ControllerSlots, SetItemCountsTheSlotIndexNotSlotPlusOne) {
    TController_Class c(1, 8, 8);
    // Slot count 3, then a write at slot 5, beyond that count.
    c.set_port_count(0, 3);
    c.set_item(0, 5, lamp(1, 1));
    EXPECT_EQ(c.get_port_reality_count(0), 5);
    // Writing a lower slot does not lower the count.
    c.set_item(0, 2, lamp(1, 2));
    EXPECT_EQ(c.get_port_reality_count(0), 5);
    // Slot 8 is past this controller's 8 slots, and port 1 does not exist on a one-port
    // controller.
    EXPECT_THROW(c.set_item(0, 8, lamp(0, 0)), std::out_of_range);
    EXPECT_THROW(c.get_item(1, 0), std::out_of_range);
}

TEST(ControllerSlots, DelPortPixRemovesTheMatchingLampAndPadsTheEnd) {
    TController_Class c(1, 3, 3);
    c.set_fill_cursor(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(c.item(lamp(0, i)));
    }
    const auto middle = c.get_item(0, 1);
    // The later lamp shifts down into the freed slot, the slot count stays 3, the freed end
    // becomes an empty slot, and the cursor's pixel steps back by one.
    ASSERT_TRUE(c.del_port_pix(0, middle));
    EXPECT_EQ(c.get_port_count(0), 3);
    EXPECT_EQ(c.get_item(0, 0).dot_true, (mouse_infoClass{0, 0}));
    EXPECT_EQ(c.get_item(0, 1).dot_true, (mouse_infoClass{0, 2}));
    EXPECT_EQ(c.get_item(0, 1).t_array_num.pix, 2) << "kept until renumbered";
    EXPECT_TRUE(c.get_item(0, 2).is_empty_slot());
    EXPECT_EQ(c.get_port_reality_count(0), 2);
    EXPECT_EQ(c.fill_cursor(), (lamp_address{1, 0, 2}));
    EXPECT_FALSE(c.del_port_pix(0, middle)) << "no second copy to remove";
    EXPECT_EQ(c.get_port_reality_count(0), 2);
}

TEST(SelectionBuffer, CollectsDeletesAndSortsByAddress) {
    // Zero-slot ports. add_item_setelct appends to port 0 and keeps duplicates, so both counts
    // reach 4.
    TController_Class buf(1, 0, 0);
    const lamp_address addresses[] = {{2, 0, 5}, {1, 7, 0}, {1, 0, 9}, {1, 7, 0}};
    for (int i = 0; i < 4; ++i) {
        auto r = lamp(i, 0);
        r.t_array_num = addresses[i];
        buf.add_item_setelct(0, r);
    }
    EXPECT_EQ(buf.get_port_count(0), 4);
    EXPECT_EQ(buf.get_port_reality_count(0), 4);
    buf.select_set_paixu();
    // Ordered by controller, then port, then pixel, so {1,0,9} comes before {1,7,0}.
    const lamp_address sorted[] = {{1, 0, 9}, {1, 7, 0}, {1, 7, 0}, {2, 0, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buf.get_item(0, i).t_array_num, sorted[i]);
    }
    // Equal keys keep their order: row 1 was collected before row 3.
    EXPECT_EQ(buf.get_item(0, 1).dot_true.h, 1);
    EXPECT_EQ(buf.get_item(0, 2).dot_true.h, 3);
    // Removes index 0 and shifts the rest down, lowering both counts by one.
    buf.select_del_port(0, 0);
    EXPECT_EQ(buf.get_port_count(0), 3);
    EXPECT_EQ(buf.get_port_reality_count(0), 3);
    EXPECT_EQ(buf.get_item(0, 0).t_array_num, (lamp_address{1, 7, 0}));
}

struct recording_observer : controller_observer {
    // Each call's controller index and port count, in call order.
    std::vector<std::pair<int, int>> calls;
    void controller_created(int index, int ports) override { calls.emplace_back(index, ports); }
};

TEST(ControllerCreate2, SeedsCountsAndTellsTheObserver) {
    recording_observer obs;
    // With the flag true, every port up to kMaxPorts reports a filled count of 6 for these
    // arguments. With the flag false below, the count is 0.
    auto opened = TController_Class::Create_2(1, true, 7, 4, 16, 2, &obs);
    EXPECT_EQ(opened->fill_cursor(), (lamp_address{1, 0, 0}));
    EXPECT_EQ(opened->get_port_n(), 2);
    EXPECT_EQ(opened->get_port_count(1), 4);
    EXPECT_EQ(opened->get_port_nmax(), 16);
    for (int p = 0; p < kMaxPorts; ++p) {
        EXPECT_EQ(opened->get_port_reality_count(p), 6);
    }
    auto fresh = TController_Class::Create_2(2, false, 7, 4, 16, 2, &obs);
    EXPECT_EQ(fresh->get_port_reality_count(7), 0);
    EXPECT_EQ(obs.calls, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST(Renumber, RestoresAddressesAfterARemovalAndWritesTheGrid) {
    // Two controllers, each with two ports. Controller 1 gets four lamps over both ports, and
    // controller 2 gets one.
    controller_list list;
    list.push_back(std::make_unique<TController_Class>(2, 2, 2));
    list.push_back(std::make_unique<TController_Class>(2, 2, 2));
    list[0]->set_fill_cursor(1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(list[0]->item(lamp(0, i)));
    }
    list[1]->set_fill_cursor(2, 0, 0);
    ASSERT_TRUE(list[1]->item(lamp(1, 0)));
    // Removing lamp (0,0) leaves lamp (0,1) in slot 0 still carrying pixel 1.
    list[0]->del_port_pix(0, list[0]->get_item(0, 0));

    std::map<std::pair<std::int64_t, std::int64_t>, lamp_address> grid;
    // The callback receives each record after renumbering. The map keys it by grid row and column,
    // so the removed lamp does not appear.
    renumber_controllers(list, [&](const z_back_array_class& r) {
        grid[{r.dot_true.h, r.dot_true.w}] = r.t_array_num;
    });
    // Lamp (0,1) moves to pixel 0, port 1 keeps its addresses, and controller 2's lamp is
    // unchanged.
    const std::map<std::pair<std::int64_t, std::int64_t>, lamp_address> expected = {
        {{0, 1}, {1, 0, 0}}, {{0, 2}, {1, 1, 0}}, {{0, 3}, {1, 1, 1}}, {{1, 0}, {2, 0, 0}}};
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(list[0]->get_item(0, 0).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(list[0]->get_port_reality_count(0), 1) << "renumbering keeps the counts";
}

}  // namespace
}  // namespace pixora
