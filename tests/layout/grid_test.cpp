/*
 * Tests lamp_grid's rebuilds, pointer hit tests, zoom, drawing, line drawing, cell encoding and
 * grid files. Most tests build a grid with the fixture's grid(), which sets the canvas and calls
 * set_bakdot, then scroll it with place_left_top before checking cells. File tests save one grid
 * and load into another through test_host, which stands in for the program's controller list and
 * records which controllers the load removes. Load failures are checked by problem kind and file
 * name, and a refused load must leave every cell as it was.
 */
#include "layout/lamp_grid.h"

#include <gtest/gtest.h>

#include <fstream>

#include "grid_fixture.h"
#include "layout/geometry.h"
#include "layout/grid_file.h"
#include "support/temp_dir.h"
#include "support/throws.h"

namespace pixora {
namespace {

using test::grid;
using test::surface;

// Scrolls without touching zoom, so unlike the fixture's place it needs no update_drawn_size.
// place_cells takes no arguments, so the changed canvas must be stored with set_p_zcanvas before
// it is called.
void place_left_top(lamp_grid& g, float x, float y) {
    auto c = g.get_p_zcanvas();
    c.left_top = {x, y};
    g.set_p_zcanvas(c);
    g.place_cells();
}

// On a 16 x 16 grid at zoom 2 the pitch is 14 pixels, so cell (1, 2) is centred at column 2 x 14 =
// 28 and row 1 x 14 = 14. The grid spans 224 pixels, and half of that, 112, is taken from the
// surface centre (400, 300) to give left_top.
TEST(GridRebuild, FullRebuildResetsAddressesAndCentres) {
    auto g = grid(16, 16, 2);
    const auto& c = g.get_arrayback_dot(1, 2);
    EXPECT_EQ(c.dot, (point_f{28, 14}));
    EXPECT_EQ(c.t_array_num, (lamp_address{-1, -1, -1}));
    EXPECT_EQ(c.level, 0);
    EXPECT_TRUE(c.Invalid);
    EXPECT_EQ(c.dotcolor, make_argb(255, 255, 255, 0));
    EXPECT_EQ(g.get_p_zcanvas().left_top, (point_f{400 - 112, 300 - 112}));
}

// Cell (2, 2) lies inside both the old 3 x 3 and the new 5 x 4 bounds, so set_bakdot keeps its
// lamp and colours. Cell (4, 3) is new and starts without a lamp, and row 5 is past the new
// height.
TEST(GridRebuild, ResizeKeepsCellsInsideTheOldBounds) {
    auto g = grid(3, 3);
    auto lamp = g.get_arrayback_dot(2, 2);
    lamp.has_cir = true;
    lamp.dis_clor = {1, 2, 3, 4};
    g.set_item(2, 2, lamp);
    auto c = g.get_p_zcanvas();
    c.h = 5;
    c.w = 4;
    g.set_p_zcanvas(c);
    g.set_bakdot();
    EXPECT_TRUE(g.get_arrayback_dot(2, 2).has_cir);
    EXPECT_EQ(g.get_arrayback_dot(2, 2).dis_clor, (color_list_class{1, 2, 3, 4}));
    EXPECT_FALSE(g.get_arrayback_dot(4, 3).has_cir);
    EXPECT_THROW(g.get_arrayback_dot(5, 0), std::out_of_range);
    // 1 << 13 rows times 1 << 12 columns is 33554432 cells, twice the limit of 16777216 that the
    // message names.
    c.h = 1 << 13;
    c.w = 1 << 12;
    g.set_p_zcanvas(c);
    EXPECT_TRUE(
        test::throws<grid_too_large>([&] { g.set_bakdot(); },
                                     "A grid of 8192 x 4096 cells is larger than Pixora can "
                                     "hold (16777216 cells)"));
}

// A 1 x 3 grid on a 20 x 20 surface. With left_top (1, 2) the centres fall at x = 1, 8, 15. Only x
// = 1 is nearer the left edge than cir_size 2, so only that cell is hidden. At y = 19 a cell is
// also hidden, because 19 is more than 20 - 2.
TEST(GridRebuild, CellsTooCloseToAnEdgeAreHidden) {
    auto g = grid(1, 3, 1, 20, 20);
    place_left_top(g, 1, 2);  // centres at x = 1, 8, 15; cir_size 2
    EXPECT_FALSE(g.get_arrayback_dot(0, 0).display);
    EXPECT_TRUE(g.get_arrayback_dot(0, 1).display);
    EXPECT_TRUE(g.get_arrayback_dot(0, 2).display);
    place_left_top(g, 5, 19);
    EXPECT_FALSE(g.get_arrayback_dot(0, 1).display) << "y beyond height - cir_size";
}

// Centres sit at x and y = 10, 17, 24, 31. Each case gives the expected result of both lookups as
// row then column, and -1 marks an axis with no cell. get_mouse_info uses a tolerance of 5 and
// takes the lower index when two centres qualify. get_mouse_info_set uses the stricter comparison
// described in the case comments.
TEST(GridHitTest, LowerIndexWinsWithinTheTolerance) {
    auto g = grid(4, 4);
    place_left_top(g, 10, 10);
    struct hit_case {
        point_i p;
        mouse_infoClass info, body;
    };
    const hit_case cases[] = {
        {{17, 10}, {0, 1}, {0, 1}},   // |7| > 5 for column 0
        {{13, 10}, {0, 0}, {0, -1}},  // column 1 is also within 5: column 0 wins
        {{12, 12}, {0, 0}, {-1, 0}},  // rows use "<": |2| is not < 2
        {{10, 11}, {0, 0}, {0, 0}},   {{0, 0}, {-1, -1}, {-1, -1}},
        {{5, 10}, {0, 0}, {0, -1}},    // left of the first centre, within the tolerance
        {{3, 3}, {-1, -1}, {-1, -1}},  // within the reach but beyond every tolerance
    };
    for (const auto& t : cases) {
        EXPECT_EQ(g.get_mouse_info(t.p), t.info) << t.p.x << "," << t.p.y;
        EXPECT_EQ(g.get_mouse_info_set(t.p), t.body) << t.p.x << "," << t.p.y;
    }
}

// get_select_mouse_info returns boundary indices, not the nearest centre. Its results run from 0
// before the grid up to 3, one past the last index of a 3 x 3 grid, at the last centre. The cases
// with x = lt.x and y = lt.y show that the two axes treat the first centre differently.
TEST(GridHitTest, SelectBoundaries) {
    auto g = grid(3, 3);
    place_left_top(g, 10, 10);  // centres at 0, 7, 14 from left_top
    struct case_ {
        point_i p;
        mouse_infoClass expected;
    };
    const case_ cases[] = {
        {{5, 5}, {0, 0}},     // before the grid
        {{10, 11}, {1, 1}},   // x = lt.x gives column 1
        {{11, 10}, {-1, 1}},  // y = lt.y gives row -1
        {{24, 24}, {3, 3}},   // at the last centre
        {{30, 17}, {2, 3}},  {{17, 16}, {1, 2}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(g.get_select_mouse_info(t.p), t.expected) << t.p.x << "," << t.p.y;
    }
}

TEST(GridZoom, KeepsTheCellUnderThePointer) {
    auto g = grid(10, 10);
    place_left_top(g, 100, 50);
    // Pointer 24, 17 pixels from left_top: cx = 3.43, cy = 2.43 (pitch 7).
    const point_i lt = g.set_suof_toplP({100 + 24, 50 + 17}, 3);
    // Truncating cx = 3.43 and cy = 2.43 gives column 3 and row 2, stored row first.
    EXPECT_EQ(g.last_zoom_cell(), (mouse_infoClass{2, 3}));
    // ax = 3*7 + trunc(4.3) = 25 and ay = 2*7 + 4 = 18, each moved by (3 - 1) times.
    EXPECT_EQ(lt, (point_i{100 - 50, 50 - 36}));
    // get_old_suofang reports the zoom in force before the call, 1, not the 3 just passed in.
    EXPECT_EQ(g.get_old_suofang(), 1);

    auto unit = grid(10, 10, 0);
    place_left_top(unit, 10.5f, 20);
    const point_i lt0 = unit.set_suof_toplP({14, 27}, 1);
    EXPECT_EQ(unit.last_zoom_cell(), (mouse_infoClass{7, 3}));
    EXPECT_EQ(lt0, (point_i{15, 20}));  // 10.5 + trunc(10 * 0.5)
}

// A 1 x 3 grid with left_top (10, 10) has centres at x = 10, 17, 24. A lamp is drawn as an
// unfilled outline 2 pixels from its centre, in its dotcolor. A selected lamp is drawn in white,
// and an empty cell as one pixel in the colour passed to display_bakdot.
TEST(GridDraw, LampsSelectionAndEmptyCells) {
    auto g = grid(1, 3, 1, 40, 20);
    place_left_top(g, 10, 10);
    auto lamp = g.get_arrayback_dot(0, 0);
    lamp.has_cir = true;
    lamp.dotcolor = make_argb(255, 0, 0);
    g.set_item(0, 0, lamp);
    lamp = g.get_arrayback_dot(0, 1);
    lamp.has_cir = true;
    lamp.sel_bool = true;
    g.set_item(0, 1, lamp);
    owned_bitmap bmp(40, 20, 0);
    g.display_bakdot(bmp.view(), 0xFF000024, 0);
    EXPECT_EQ(bmp.get(8, 8), make_argb(255, 0, 0)) << "outline corner";
    EXPECT_EQ(bmp.get(12, 10), make_argb(255, 0, 0)) << "right edge";
    EXPECT_EQ(bmp.get(10, 10), 0u) << "the square is not filled";
    EXPECT_EQ(bmp.get(15, 8), 0xFFFFFFFFu) << "selected lamp in white";
    EXPECT_EQ(bmp.get(24, 10), 0xFF000024u) << "empty cell as one pixel";

    owned_bitmap moving(40, 20, 0);
    // With the last argument 1 the selected lamp loses its outline and is drawn as a single pixel
    // at its centre, in the passed colour.
    g.display_bakdot(moving.view(), 0xFF000024, 1);
    EXPECT_EQ(moving.get(17, 10), 0xFF000024u) << "selected lamp as a dot while moving";
    EXPECT_EQ(moving.get(15, 8), 0u);
}

// The line is given right end first but is drawn from its left end. Exactly 6 pixels lit means
// both ends are included and nothing else is touched.
TEST(Lines, BresenhamIncludesBothEnds) {
    owned_bitmap bmp(10, 10, 0);
    draw_line(bmp.view(), {5, 1}, {0, 3}, 1);
    // 6 pixels over x from the left end; y steps when 5/2 < error + 2.
    const point_i expected[] = {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {5, 1}};
    int lit = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            lit += bmp.get(x, y) == 1;
        }
    }
    EXPECT_EQ(lit, 6);
    for (const auto& p : expected) {
        EXPECT_EQ(bmp.get(p.x, p.y), 1u) << p.x << "," << p.y;
    }
    owned_bitmap clipped(10, 10, 0);
    // The clip box is inclusive, so (4, 4) is drawn and (5, 5) is not.
    draw_line(clipped.view(), {0, 0}, {9, 9}, 1, clip_box{0, 0, 4, 4});
    EXPECT_EQ(clipped.get(4, 4), 1u);
    EXPECT_EQ(clipped.get(5, 5), 0u);
}

// Each cell encodes to 64 bytes, and multi-byte fields are little-endian. cir_count -2 sits in
// bytes 0-3, the 64-bit first part of dot_true in bytes 16-23, its second part from 24, dotcolor
// in 32-35 and dis_clor in 36-39. The three parts of t_array_num sit at 48, 52 and 56, so 1023 is
// written as 0xFF, 0x03. encode_cell writes sel_bool as 1 at byte 42. That is the byte
// save_to_file writes as zero, as the selection test below shows.
TEST(GridFile, CellByteLayout) {
    z_back_array_class c;
    c.cir_count = -2;
    c.dot = {1.5f, -2};
    c.dot_true = {0x0102030405060708, -1};
    c.dotcolor = 0xAABBCCDD;
    c.dis_clor = {1, 2, 3, 4};
    c.level = 9;
    c.sel_bool = true;
    c.has_cir = true;
    c.t_array_num = {3, 7, 1023};
    const auto b = encode_cell(c);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[16], 0x08);
    EXPECT_EQ(b[23], 0x01);
    EXPECT_EQ(b[24], 0xFF);
    EXPECT_EQ(b[32], 0xDD) << "blue first";
    EXPECT_EQ(b[35], 0xAA) << "alpha last";
    EXPECT_EQ(b[36], 1);
    EXPECT_EQ(b[39], 4);
    EXPECT_EQ(b[40], 9);
    EXPECT_EQ(b[41], 0);
    EXPECT_EQ(b[42], 1);
    EXPECT_EQ(b[44], 1);
    EXPECT_EQ(b[48], 3);
    EXPECT_EQ(b[52], 7);
    EXPECT_EQ(b[56], 0xFF);
    EXPECT_EQ(b[57], 0x03);
    for (int pad : {12, 13, 14, 15, 45, 46, 47, 60, 61, 62, 63}) {
        EXPECT_EQ(b[pad], 0) << pad;
    }
    // decode_cell must return every field that encode_cell wrote, sel_bool included.
    EXPECT_EQ(decode_cell(b.data()), c);
}

// Stands in for the program's controller list during loads. Each controller gets ports port_n,
// with slots_per_port and port_nmax both set to the slot count. append_controller numbers a new
// controller by the list size. remove_controller records each index it is asked to remove before
// erasing it, so tests can check which ones went.
struct test_host : grid_controller_host {
    controller_list list;
    project_params p;
    std::vector<int> removed;
    test_host(int controllers, int ports, int slots) {
        p.port_n = ports;
        p.slots_per_port = slots;
        p.port_nmax = slots;
        for (int i = 0; i < controllers; ++i) {
            append_controller();
        }
    }
    controller_list& controllers() override { return list; }
    const project_params& params() const override { return p; }
    void append_controller() override {
        list.push_back(TController_Class::Create_2(static_cast<int>(list.size()), false, 0,
                                                   p.slots_per_port, p.port_nmax, p.port_n,
                                                   nullptr));
    }
    void remove_controller(int index) override {
        removed.push_back(index);
        list.erase(list.begin() + index);
    }
};

// Turns a cell into a green lamp with the given controller, port and slot address.
void address(lamp_grid& g, int row, int col, lamp_address a) {
    auto c = g.get_arrayback_dot(row, col);
    c.has_cir = true;
    c.t_array_num = a;
    c.dotcolor = make_argb(0, 255, 0);
    g.set_item(row, col, c);
}

TEST(GridFile, SaveAndLoadRestoreEveryCellAndTheControllers) {
    test::temp_dir dir;
    auto g = grid(2, 3);
    address(g, 0, 1, {1, 0, 0});
    address(g, 1, 2, {1, 1, 1});
    address(g, 1, 0, {3, 0, 0});
    auto coloured = g.get_arrayback_dot(0, 2);
    coloured.dis_clor = {9, 8, 7, 6};
    g.set_item(0, 2, coloured);
    const auto path = dir / "contorller_list.bin";
    g.save_to_file(path);
    // 2 x 3 cells at 64 bytes each is 384 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 384u);

    auto h = grid(2, 3);
    test_host host(4, 2, 4);
    h.load_to_file(path, host);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(encode_cell(h.get_arrayback_dot(r, c)),
                      encode_cell(g.get_arrayback_dot(r, c)))
                << r << "," << c;
        }
    }
    // The file names controllers 1 and 3, stored at list indexes 0 and 2. Of the host's four, only
    // index 3 is removed.
    ASSERT_EQ(host.list.size(), 3u) << "controller 4 is above the highest number met";
    EXPECT_EQ(host.removed, std::vector<int>{3});
    // Address {1, 1, 1} lands in list[0] at port 1, slot 1, and that slot records the cell it came
    // from, (1, 2).
    EXPECT_EQ(host.list[0]->get_item(1, 1).dot_true, (mouse_infoClass{1, 2}));
    EXPECT_EQ(host.list[2]->get_item(0, 0).dot_true, (mouse_infoClass{1, 0}));
    EXPECT_EQ(host.list[0]->get_port_reality_count(1), 1) << "set_item counts the slot index";
}

// A selection is view state: it is never written, and a loaded grid starts
// with nothing selected whatever the file says.
TEST(GridFile, ASelectionIsNeitherStoredNorLoaded) {
    // Two cells of 64 bytes give 128, and byte 42 of the first cell is the byte that encode_cell
    // uses for sel_bool.
    test::temp_dir dir;
    auto g = grid(1, 2);
    address(g, 0, 0, {1, 0, 0});
    auto selected = g.get_arrayback_dot(0, 0);
    selected.sel_bool = true;
    g.set_item(0, 0, selected);
    g.save_to_file(dir / "g.bin");
    std::ifstream in(dir / "g.bin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes[42], '\0') << "written unselected";

    // A file from a program that stored the selection flag.
    bytes[42] = 1;
    std::ofstream(dir / "old.bin", std::ios::binary) << bytes;
    auto h = grid(1, 2);
    test_host host(1, 1, 4);
    h.load_to_file(dir / "old.bin", host);
    EXPECT_TRUE(h.get_arrayback_dot(0, 0).has_cir);
    EXPECT_FALSE(h.get_arrayback_dot(0, 0).sel_bool);
    EXPECT_FALSE(host.list[0]->get_item(0, 0).sel_bool);
}

// The grid reloads its own file, which has no lamp addresses. Two of the host's three controllers
// are removed, and the first is kept even though no lamp names it.
TEST(GridFile, ReloadWithoutAddressesKeepsTheFirstController) {
    test::temp_dir dir;
    auto g = grid(2, 2);
    g.save_to_file(dir / "g.bin");
    test_host host(3, 1, 4);
    g.load_to_file(dir / "g.bin", host);
    EXPECT_EQ(host.list.size(), 1u);
}

// A file that does not fit the grid, or whose lamps cannot all be wired as
// they say, is refused whole: a partial load would drop lamps silently and
// the next edit would store the loss.
TEST(GridFile, DamagedFilesAreRefusedAndChangeNothing) {
    // Every target is a 2 x 2 grid holding one lamp, and each host has one controller with one
    // port of four slots. A 1 x 2 file is therefore short and a 3 x 2 file long. Port 1, slot 4, a
    // negative port, controller 0 and controller 5000 are each refused as outside. A cell index n
    // is written at row n / cols, column n % cols.
    test::temp_dir dir;
    using kind = grid_file_problem::kind;
    struct damage {
        const char* what;
        int rows;
        int cols;
        std::vector<std::pair<int, lamp_address>> lamps;  // cell index, address
        kind expected;
    };
    const damage cases[] = {
        {"short file", 1, 2, {{1, {1, 0, 1}}}, kind::wrong_length},
        {"long file", 3, 2, {}, kind::wrong_length},
        {"port outside", 2, 2, {{0, {1, 1, 0}}}, kind::address_outside},
        {"slot outside", 2, 2, {{0, {1, 0, 4}}}, kind::address_outside},
        {"controller 0", 2, 2, {{0, {0, 0, 0}}}, kind::address_outside},
        {"controller far away", 2, 2, {{0, {5000, 0, 0}}}, kind::address_outside},
        {"negative port", 2, 2, {{0, {1, -2, 0}}}, kind::address_outside},
        {"one address twice", 2, 2, {{1, {1, 0, 2}}, {3, {1, 0, 2}}}, kind::address_twice},
    };
    for (const auto& d : cases) {
        auto written = grid(d.rows, d.cols);
        for (const auto& [cell, a] : d.lamps) {
            address(written, cell / d.cols, cell % d.cols, a);
        }
        written.save_to_file(dir / "bad.bin");
        auto target = grid(2, 2);
        address(target, 1, 1, {1, 0, 0});
        // A snapshot taken before the load, to check that a refused load changes no cell.
        const auto before = target.cells();
        test_host h(1, 1, 4);
        const auto e =
            test::thrown<grid_file_error>([&] { target.load_to_file(dir / "bad.bin", h); });
        ASSERT_TRUE(e) << d.what;
        EXPECT_EQ(e->problem().what, d.expected) << d.what;
        EXPECT_EQ(e->problem().file, dir / "bad.bin") << d.what;
        EXPECT_NE(std::string(e->what()).find("bad.bin"), std::string::npos) << e->what();
        EXPECT_EQ(target.cells(), before) << d.what << ": the grid is left as it was";
    }
    // A file that does not exist is reported as cannot_read, with a non-empty cause.
    test_host h(1, 1, 4);
    auto g = grid(2, 2);
    const auto missing =
        test::thrown<grid_file_error>([&] { g.load_to_file(dir / "missing.bin", h); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->problem().what, kind::cannot_read);
    EXPECT_FALSE(missing->problem().cause.empty());
}

// Both lamps claim {1, 0, 1}. Cell (0, 2) is reported first and (1, 1) second, in the order the
// cells are read, row by row.
TEST(GridFile, TwiceHeldAddressNamesBothLamps) {
    test::temp_dir dir;
    auto g = grid(2, 3);
    address(g, 0, 2, {1, 0, 1});
    address(g, 1, 1, {1, 0, 1});
    g.save_to_file(dir / "twice.bin");
    test_host h(1, 1, 4);
    auto target = grid(2, 3);
    const auto e =
        test::thrown<grid_file_error>([&] { target.load_to_file(dir / "twice.bin", h); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->problem().first_row, 0);
    EXPECT_EQ(e->problem().first_col, 2);
    EXPECT_EQ(e->problem().row, 1);
    EXPECT_EQ(e->problem().col, 1);
    EXPECT_EQ(e->problem().address, (lamp_address{1, 0, 1}));
}

// The parent folders do not exist, so the write fails. The message must carry both the file name
// and the system's reason.
TEST(GridFile, AFailedWriteNamesTheFileAndTheCause) {
    test::temp_dir dir;
    auto g = grid(1, 1);
    const auto e =
        test::thrown<grid_file_error>([&] { g.save_to_file(dir / "no" / "such" / "folder.bin"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->problem().what, grid_file_problem::kind::cannot_write);
    EXPECT_NE(std::string(e->what()).find("folder.bin"), std::string::npos);
    EXPECT_NE(std::string(e->what()).find("No such file"), std::string::npos) << e->what();
}

}  // namespace
}  // namespace pixora
