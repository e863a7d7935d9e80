// Drawings as CAD programs write them, made with ezdxf (drawings/make_drawings.py):
// chains as polylines, lamps as circles of inserted blocks, lines that end on
// the circles' edges, and drawings in millimetres and metres.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "cad/dxf_error.h"
#include "cad/dxf_import.h"
#include "cad/dxf_messages.h"
#include "dxf_fixture.h"
#include "editing/workspace_fixture.h"
#include "support/project_snapshot.h"
#include "support/throws.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

fs::path drawing_file(const std::string& name) {
    return fs::path(PIXORA_DRAWINGS_DIR) / name;
}

// The lamps of each port of the plan as (row, column), in pixel order.
std::map<int, std::vector<std::pair<int, int>>> ports_of(const std::string& name) {
    DXF_Class d(language::en);
    d.read_file(drawing_file(name));
    EXPECT_TRUE(d.diameter_ok()) << name;
    const dxf_plan plan = d.parse_dxf(test::four_ports());
    std::map<int, std::vector<std::pair<int, int>>> out;
    for (const auto& p : plan.ports) {
        for (const auto& lamp : p.lamps) {
            out[p.controller * 4 + p.port].emplace_back(lamp.y, lamp.x);
        }
    }
    return out;
}

std::vector<std::pair<int, int>> row_of(int row, int first_col, int count) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < count; ++c) {
        cells.emplace_back(row, first_col + c);
    }
    return cells;
}

TEST(DxfDrawings, ChainsDrawnAsLightweightAndOldPolylines) {
    const auto ports = ports_of("polylines.dxf");
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_THAT(ports.at(0), ElementsAreArray(row_of(2, 0, 3)));  // p1: the LWPOLYLINE
    EXPECT_THAT(ports.at(1), ElementsAreArray(row_of(0, 0, 2)));  // p2: the POLYLINE
}

// Inserted at their base points, scaled and turned, nested two deep and in an
// array: eight lamps along the chain. The text "Spot" of the lamp symbol is
// no port label.
TEST(DxfDrawings, LampsAreTheCirclesOfInsertedBlocks) {
    DXF_Class d(language::en);
    d.read_file(drawing_file("blocks.dxf"));
    ASSERT_EQ(d.d_cir().size(), 8u);
    EXPECT_DOUBLE_EQ(d.d_cir()[3].x, 4);  // SMALL: (0.5, 0) x 2, turned 90 degrees, at (4, -1)
    EXPECT_NEAR(d.d_cir()[3].y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(d.d_cir()[3].r, 0.5);
    EXPECT_DOUBLE_EQ(d.d_cir()[2].x, 3);  // FAR: its circle sits on its base point
    EXPECT_EQ(d.d_txt().size(), 1u);
    const auto ports = ports_of("blocks.dxf");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_THAT(ports.at(0), ElementsAreArray(row_of(0, 0, 8)));
}

// The chain's lines stop at the circles' edges, one unit short of the
// centres; the square reach of the walk (radius - 0.1) would miss them all.
TEST(DxfDrawings, AChainEndOnACircleEdgeTouchesTheLamp) {
    const auto ports = ports_of("edges.dxf");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_THAT(ports.at(0), ElementsAreArray({std::pair{0, 0}, std::pair{0, 3}, std::pair{0, 6}}));
}

// A drawing in millimetres with a 50 mm pitch is a 10 x 10 grid of
// neighbouring lamps, not a sparse 451 x 451 one; in metres the same.
TEST(DxfDrawings, ADrawingInMillimetresOrMetresGetsOneCellPerLamp) {
    DXF_Class d(language::en);
    d.read_file(drawing_file("millimetres.dxf"));
    EXPECT_EQ(d.insunits(), 4);
    const dxf_plan plan = d.parse_dxf(test::four_ports());
    EXPECT_EQ(plan.rows, 10);
    EXPECT_EQ(plan.cols, 10);
    ASSERT_EQ(plan.ports.size(), 1u);
    const auto& lamps = plan.ports[0].lamps;
    ASSERT_EQ(lamps.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        const int row = k / 10;
        const int col = row % 2 == 0 ? k % 10 : 9 - k % 10;  // row after row, back and forth
        EXPECT_EQ(lamps[std::size_t(k)], (dxf_cir1{col, row})) << "lamp " << k;
    }
    const auto ports = ports_of("metres.dxf");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_THAT(ports.at(0), ElementsAreArray(row_of(0, 0, 3)));
}

class DxfDrawingImport : public test::workspace_fixture {};

// Through the window's import, into a project: the layout is the drawing's,
// stored; a drawing whose chain reaches no circle is refused in the interface
// language and leaves the project as it was.
TEST_F(DxfDrawingImport, ImportsIntoTheProjectOrRefusesWithoutChange) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("hall", "QK-SD-4", 0, 512, 8, 8)).ok);
    wire(ws, 4);
    ws.insert_tcontroller_list();
    const auto before = test::snapshot_project(ws.p_save_filename());
    ws.use_language(language::cn);
    EXPECT_TRUE(test::throws<dxf_error>([&] { opendxf(ws, drawing_file("no_lamps.dxf")); },
                                        dxf_text::kNoLamps.in(language::cn)));
    EXPECT_EQ(test::snapshot_project(ws.p_save_filename()), before);
    EXPECT_EQ(ws.grid().rows(), 8);

    const auto result = opendxf(ws, drawing_file("millimetres.dxf"));
    ASSERT_TRUE(result.replaced);
    EXPECT_EQ(result.lamps, 100u);
    workspace stored;
    stored.open_p(ws.p_save_filename(), project_access::reading);
    EXPECT_EQ(stored.grid().rows(), 10);
    EXPECT_EQ(stored.TController()[0]->get_port_reality_count(0), 100);
    EXPECT_EQ(stored.grid().get_arrayback_dot(1, 9).t_array_num, (lamp_address{1, 0, 10}));
}

}  // namespace
}  // namespace pixora
