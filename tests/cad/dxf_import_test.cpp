/*
 * Tests opendxf on a workspace fixture that starts as an 8 x 8 "hall" project. Each accepted
 * drawing, built from the fixture helpers, replaces the layout. The result is checked through
 * lamps_of, the project database, the grid file and a reopened workspace. A refusal is either a
 * thrown dxf_error or warnings with replaced false, and it must leave lamps, grid bytes, stored
 * values, frames and undo states unchanged. Further cases cover frames kept aside on a size
 * change, widening of port slots, controller-mode labels, progress reports, and an export read
 * back into another project.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <tuple>

#include "cad/dxf_error.h"
#include "cad/dxf_export.h"
#include "cad/dxf_import.h"
#include "cad/dxf_messages.h"
#include "dxf_fixture.h"
#include "editing/workspace_fixture.h"
#include "frames/frame_paths.h"
#include "project/project_paths.h"
#include "support/project_snapshot.h"
#include "support/throws.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::chain;
using test::circle;
using test::drawing;
using test::text;
using ::testing::HasSubstr;

// Every lamp of the grid: (row, column) -> (controller, port, pixel, colour).
using lamp_map = std::map<std::pair<std::int64_t, std::int64_t>, std::tuple<int, int, int, argb>>;

// Only cells with a circle are collected, keyed by dot_true (h, w). Because the result is a map,
// comparisons do not depend on grid order.
lamp_map lamps_of(workspace& ws) {
    lamp_map out;
    for (const auto& c : ws.grid().cells()) {
        if (c.has_cir) {
            const auto& a = c.t_array_num;
            out[{c.dot_true.h, c.dot_true.w}] = {a.tcontoller_n, a.port_n, a.pix, c.dotcolor};
        }
    }
    return out;
}

std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DxfImport : public test::workspace_fixture {
  protected:
    void SetUp() override {
        // The project starts as an 8 x 8 grid with 512 slots per port; later checks of rows 8 and
        // slots_per_port 512 rely on this.
        ASSERT_TRUE(create(ws, request("hall", "QK-SD-4", 0, 512, 8, 8)).ok);
        ws.use_language(language::en);
    }

    fs::path write(const std::string& name, const std::string& content) {
        const fs::path p = projects / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    fs::path project_file() const { return ws.p_save_filename(); }

    workspace ws;
};

constexpr argb kRed = make_argb(255, 0, 0);
constexpr argb kGreen = make_argb(0, 255, 0);
constexpr argb kBlue = make_argb(0, 0, 255);
constexpr argb kMagenta = make_argb(255, 0, 255);

TEST_F(DxfImport, ReplacesTheLayoutAndStoresItConsistently) {
    wire(ws, 5);
    ws.insert_tcontroller_list();
    // The p1 chain has circles at x 1..3, y 0, and the p6 chain at x 1..2, y 4. That gives 5 rows
    // and 3 columns: y 0 becomes row 4 and x 1 becomes column 0. Label p6 lands in controller 2,
    // port 1, after the first controller's four ports.
    const auto result =
        opendxf(ws, write("a.dxf", drawing(chain("p1", 0, 0, 3) + chain("p6", 0, 4, 2))));
    EXPECT_TRUE(result.replaced);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.lamps, 5u);
    const lamp_map want = {
        {{4, 0}, {1, 0, 0, kMagenta}}, {{4, 1}, {1, 0, 1, kRed}},   {{4, 2}, {1, 0, 2, kRed}},
        {{0, 0}, {2, 1, 0, kMagenta}}, {{0, 1}, {2, 1, 1, kGreen}},
    };
    EXPECT_EQ(ws.grid().rows(), 5);
    EXPECT_EQ(ws.grid().cols(), 3);
    EXPECT_EQ(lamps_of(ws), want);
    ASSERT_EQ(ws.TController().size(), 2u);
    EXPECT_EQ(ws.current_controller(), 1);
    EXPECT_EQ(ws.TController()[1]->get_port_reality_count(1), 2);
    // Stored at once: the size, a grid file of that size and the port counts.
    auto& db = ws.project_db();
    EXPECT_EQ(db.get_int("p_canvas", "h"), 5);
    EXPECT_EQ(db.get_int("p_canvas", "w"), 3);
    // The stored grid file takes 64 bytes per cell, so 5 x 3 cells give 960 bytes.
    EXPECT_EQ(fs::file_size(grid_file(ws.p_savepath())), 5u * 3u * 64u);
    EXPECT_EQ(db.get_int("config", "Tcontroller_all"), 2);
    EXPECT_EQ(db.get_int("TController", "c0p0"), 3);
    EXPECT_EQ(db.get_int("TController", "c1p1"), 2);
    workspace reopened;
    reopened.open_p(project_file(), project_access::reading);
    EXPECT_EQ(lamps_of(reopened), want);
    ASSERT_EQ(reopened.TController().size(), 2u);
    EXPECT_EQ(reopened.TController()[0]->get_item(0, 2).dot_true, (mouse_infoClass{4, 2}));
}

TEST_F(DxfImport, ARefusedDrawingLeavesTheLayoutAsItWas) {
    wire(ws, 5);
    ws.insert_tcontroller_list();
    const lamp_map before = lamps_of(ws);
    const std::string grid_before = file_bytes(grid_file(ws.p_savepath()));
    struct refusal {
        const char* what;
        std::string file;
        std::string error;  // empty: refused with warnings instead
    };
    const refusal cases[] = {
        {"bad number", drawing(chain("p1", 0, 0, 2) + "  0\nCIRCLE\n 10\n1.5.2\n"),
         "line 84: \"1.5.2\" is not a valid number"},
        {"a note with a p", drawing(chain("p1", 0, 0, 2) + text(0, 9, "Power")),
         "the text \"Power\" contains c or p"},
        {"too large", drawing(chain("p1", 0, 0, 2) + circle(0, 150000)), "scale the drawing down"},
        {"small circles", drawing(text(0, 0, "p1") + circle(1, 0, 0.3)), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = write("bad.dxf", c.file);
        // An empty error means no exception: the drawing is turned down with two warnings and
        // replaced stays false.
        if (c.error.empty()) {
            const auto result = opendxf(ws, file);
            EXPECT_FALSE(result.replaced);
            EXPECT_EQ(result.messages.size(), 2u);
        } else {
            EXPECT_TRUE(
                test::throws<dxf_error>([&] { opendxf(ws, file); }, ::testing::HasSubstr(c.error)));
        }
        // After every case, the lamps, the grid size, the stored height and the grid file bytes
        // must all match the state before.
        EXPECT_EQ(lamps_of(ws), before);
        EXPECT_EQ(ws.grid().rows(), 8);
        EXPECT_EQ(ws.project_db().get_int("p_canvas", "h"), 8);
        EXPECT_EQ(file_bytes(grid_file(ws.p_savepath())), grid_before);
    }
    EXPECT_THROW(opendxf(ws, projects / "missing.dxf"), dxf_error);
    EXPECT_EQ(lamps_of(ws), before);
}

TEST_F(DxfImport, FramesOfAnotherGridSizeAreKeptAsideNotMisread) {
    // Three frames of the 8 x 8 grid (4 bytes a cell).
    const fs::path frames = frame_file_path(ws.p_savepath());
    fs::create_directories(frames.parent_path());
    // This is three frames of 8 x 8 cells at 4 bytes each, all filled with one byte value so a
    // move can be checked exactly.
    const std::string content(3 * 8 * 8 * 4, '\x5a');
    std::ofstream(frames, std::ios::binary) << content;
    ws.counters() = {3, 2, 0, 3};
    ws.exit_save();

    // The same size keeps the frames where they are.
    auto result = opendxf(ws, write("same.dxf", drawing(chain("p1", 0, 0, 7) + circle(0, 7))));
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(file_bytes(frames), content);
    EXPECT_EQ(ws.counters().z_TotalFrames, 3);

    // Three circles in one row give a 1 x 3 grid. The frames move to a file named after the old
    // size, and the counters reset, both in memory and in storage.
    result = opendxf(ws, write("small.dxf", drawing(chain("p1", 0, 0, 3))));
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0].text, HasSubstr("8x8 grid"));
    EXPECT_THAT(result.messages[0].text, HasSubstr("data_8x8.bin"));
    EXPECT_FALSE(fs::exists(frames));
    EXPECT_EQ(file_bytes(frames.parent_path() / "data_8x8.bin"), content);
    EXPECT_EQ(ws.counters(), frame_counters{});
    workspace reopened;
    reopened.open_p(project_file(), project_access::reading);
    EXPECT_EQ(reopened.counters(), frame_counters{});

    // A second change of size keeps the earlier copy too.
    std::ofstream(frames, std::ios::binary) << "abc";
    // The 1 x 3 frames are now set aside when the size changes to 1 x 5, while data_8x8.bin stays
    // as it was.
    ws.counters() = {1, 0, 0, 1};
    opendxf(ws, write("other.dxf", drawing(chain("p1", 0, 0, 5))));
    EXPECT_EQ(file_bytes(frames.parent_path() / "data_8x8.bin"), content);
    EXPECT_EQ(file_bytes(frames.parent_path() / "data_1x3.bin"), "abc");
}

TEST_F(DxfImport, AChainLongerThanThePortSlotsWidensThemToTheModelMaximum) {
    ASSERT_EQ(ws.params().slots_per_port, 512);
    const auto result = opendxf(ws, write("long.dxf", drawing(chain("p1", 0, 0, 1030))));
    ASSERT_EQ(result.messages.size(), 1u);
    // The message text is matched literally; 1030 - 1024 = 6 lamps are cut off.
    EXPECT_EQ(result.messages[0].text, "Port max piexls1024,6截去");
    EXPECT_EQ(ws.params().slots_per_port, 1024);
    EXPECT_EQ(ws.TController()[0]->get_port_count(0), 1024);
    EXPECT_EQ(lamps_of(ws).size(), 1024u);
    workspace reopened;
    reopened.open_p(project_file(), project_access::reading);
    EXPECT_EQ(reopened.params().slots_per_port, 1024);
    EXPECT_EQ(lamps_of(reopened).size(), 1024u);
    EXPECT_EQ(reopened.TController()[0]->get_item(0, 1023).dot_true, (mouse_infoClass{0, 1023}));
}

TEST_F(DxfImport, ControllerModeLampsLieAlongTheirChains) {
    // c2p3 selects controller 2 and port 2 counted from zero. Both controllers then exist, and the
    // second becomes current.
    opendxf(ws, write("c.dxf", drawing(chain("c2p3", 0, 0, 2))));
    ASSERT_EQ(ws.TController().size(), 2u);
    EXPECT_EQ(ws.current_controller(), 1);
    const lamp_map want = {{{0, 0}, {2, 2, 0, kMagenta}}, {{0, 1}, {2, 2, 1, kBlue}}};
    EXPECT_EQ(lamps_of(ws), want);  // global port 6: blue
}

// A drawing whose chains reach no circle would leave an empty layout: it is
// refused, and the layout, the frames and the undo states stay as they were.
TEST_F(DxfImport, ADrawingThatGivesNoLampIsRefusedAndChangesNothing) {
    // Two successive layouts are committed, so undo has a state to return to when the refused
    // imports are checked.
    wire(ws, 3);
    ws.insert_tcontroller_list();
    wire(ws, 6);
    ws.insert_tcontroller_list();
    const fs::path frames = frame_file_path(ws.p_savepath());
    std::ofstream(frames, std::ios::binary) << std::string(8 * 8 * 4, '\x11');
    ws.counters() = {1, 0, 0, 1};
    ws.exit_save();
    const lamp_map before = lamps_of(ws);
    // The stored project files are captured so any write by a refused import shows up as a
    // difference.
    const auto stored = test::snapshot_project(project_file());
    const int state = ws.portlist_n();
    for (const auto& [what, file] :
         {std::pair{"no chain", drawing(circle(0, 0) + circle(3, 2))},
          std::pair{"a chain past the circles", drawing(text(0, 0, "p1") + test::line(0, 0, 0, 5) +
                                                        circle(3, 3) + circle(4, 4))},
          std::pair{"no label", drawing(test::line(0, 0, 1, 0) + circle(1, 0))}}) {
        SCOPED_TRACE(what);
        for (const language l : {language::en, language::cn}) {
            ws.use_language(l);
            EXPECT_TRUE(test::throws<dxf_error>([&] { opendxf(ws, write("bare.dxf", file)); },
                                                dxf_text::kNoLamps.in(l)));
        }
        EXPECT_EQ(lamps_of(ws), before);
        EXPECT_EQ(test::snapshot_project(project_file()), stored);
        EXPECT_EQ(ws.portlist_n(), state);
        // Undo and then redo must land back on the same lamps, which shows that the refusals did
        // not clear the history.
        ASSERT_TRUE(ws.undo_step()) << "the undo states are still there";
        ASSERT_TRUE(ws.redo_step());
        EXPECT_EQ(lamps_of(ws), before);
    }
}

TEST_F(DxfImport, ProgressRunsUpTo100) {
    std::vector<int> seen;
    opendxf(ws, write("p.dxf", drawing(chain("p1", 0, 0, 300))),
            [&](int percent) { seen.push_back(percent); });
    ASSERT_FALSE(seen.empty());
    // The reported percentages must never go down, and the last one must be 100.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(DxfImport, AnExportReadsBackAsTheSameLampsAndPorts) {
    // Two controllers: ports 0 and 2 of the first, port 1 of the second.
    ws.add_tcontroller(false);
    const std::vector<std::tuple<int, int, std::vector<std::pair<int, int>>>> ports = {
        {0, 0, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {0, 2, {{4, 4}, {4, 5}}},
        {1, 1, {{6, 0}, {7, 0}, {7, 1}}},
    };
    auto& grid = ws.grid();
    for (const auto& [ctl, port, cells] : ports) {
        for (std::size_t k = 0; k < cells.size(); ++k) {
            auto rec = grid.get_arrayback_dot(cells[k].first, cells[k].second);
            rec.has_cir = true;
            // The cursor takes the 1-based controller number, the port and the lamp's position
            // within the port.
            ws.TController()[ctl]->set_fill_cursor(ctl + 1, port, static_cast<int>(k));
            ASSERT_TRUE(ws.TController()[ctl]->item(rec));
        }
    }
    ws.tcontroller_cyc_zpbackdot();
    const lamp_map original = lamps_of(ws);
    ASSERT_EQ(original.size(), 9u);
    const fs::path file = projects / "layout.dxf";
    out_autocad(ws, file);

    workspace other;
    // The target project is only 3 x 3, so reading back the 8 x 8 layout also has to resize its
    // grid.
    ASSERT_TRUE(create(other, request("copy", "QK-SD-4", 0, 512, 3, 3)).ok);
    const auto result = opendxf(other, file);
    ASSERT_TRUE(result.replaced);
    EXPECT_EQ(lamps_of(other), original);
    ASSERT_EQ(other.TController().size(), 2u);
    // Every slot of all four ports is compared, so empty slots must match too, not just the nine
    // lamps.
    for (std::size_t i = 0; i < 2; ++i) {
        for (int p = 0; p < 4; ++p) {
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(other.TController()[i]->get_item(p, k).dot_true,
                          ws.TController()[i]->get_item(p, k).dot_true);
            }
        }
    }
}

}  // namespace
}  // namespace pixora
