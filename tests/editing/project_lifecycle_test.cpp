/*
 * Checks project creation, saving, reopening and refusal against what a project leaves on disk.
 * Each test builds requests with the fixture's request() and create() helpers under its projects
 * folder, often saves with exit_save, then opens the .cc database in a fresh workspace. It
 * compares parameters, config values, TController rows or encoded grid cells. Scoped blocks close
 * the first workspace before a second one opens the same project. Refused creations must leave no
 * project bound and no folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "layout/grid_file.h"
#include "project/db_encryption.h"
#include "project/project_paths.h"
#include "workspace_fixture.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using Lifecycle = test::workspace_fixture;

struct model_case {
    const char* model;
    int lamp_type;
    int port_points;
    int ports, slots, max;
};

TEST_F(Lifecycle, EveryModelAndLampTypeGetsItsPortsAndSurvivesReopening) {
    // Each row gives model, lamp type and requested port points, then the ports, slots per port
    // and port_nmax that creation must derive; the same values must come back after reopening.
    const model_case cases[] = {
        {"QK-LINK-1", 0, 300, 1, 512, 512},  {"QK-LINK-1", 1, 200, 1, 192, 384},
        {"QK-LINK-1", 2, 100, 1, 768, 1536}, {"QK-SD-1", 0, 513, 1, 1024, 2048},
        {"QK-SD-1", 1, 2000, 1, 1536, 1536}, {"QK-SD-1", 2, 512, 1, 1536, 6144},
        {"QK-SD-2", 0, 1, 2, 512, 2048},     {"QK-SD-2", 1, 1024, 2, 768, 1536},
        {"QK-SD-2", 2, 2048, 2, 6144, 6144}, {"QK-SD-4", 0, 1024, 4, 1024, 1024},
        {"QK-SD-4", 1, 1000, 4, 768, 768},   {"QK-SD-4", 2, 1000, 4, 3072, 3072},
        {"QK-SD-8", 0, 512, 8, 512, 1024},   {"QK-SD-8", 1, 600, 8, 768, 768},
        {"QK-SD-8", 2, 100, 8, 1536, 3072},  {"QK-SD-8N", 0, 700, 8, 1024, 1024},
        {"QK-SD-8N", 1, 512, 8, 384, 768},   {"QK-SD-8N", 2, 1024, 8, 3072, 3072},
    };
    int n = 0;
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.model) + " lamp type " + std::to_string(t.lamp_type));
        const std::string name = "p" + std::to_string(n++);
        auto req = request(name, t.model, t.lamp_type, t.port_points, 4, 5);
        req.rate = "1M";
        {
            workspace ws;
            const auto result = create(ws, req);
            ASSERT_TRUE(result.ok) << result.message;
            EXPECT_EQ(ws.params().port_n, t.ports);
            EXPECT_EQ(ws.params().slots_per_port, t.slots);
            EXPECT_EQ(ws.params().port_nmax, t.max);
            ASSERT_EQ(ws.TController().size(), 1u);
            EXPECT_EQ(ws.TController()[0]->get_port_count(t.ports - 1), t.slots);
            ws.exit_save();
        }
        workspace ws;
        ws.open_p(projects / name / (name + ".cc"));
        EXPECT_EQ(ws.params().port_n, t.ports);
        EXPECT_EQ(ws.params().slots_per_port, t.slots);
        EXPECT_EQ(ws.params().port_nmax, t.max);
        EXPECT_EQ(ws.params().lamp_kind, t.lamp_type);
        EXPECT_EQ(ws.model_name(), t.model);
        EXPECT_EQ(ws.ic_choice().ic_type_name, "WS2811/2812");
        // Only QK-SD-8 resolves to IC entry 151; every other model in the table resolves to 4.
        EXPECT_EQ(ws.ic_choice().icn, std::string(t.model) == "QK-SD-8" ? 151 : 4);
        EXPECT_EQ(ws.grid().rows(), 4);
        EXPECT_EQ(ws.grid().cols(), 5);
        auto& db = ws.project_db();
        EXPECT_EQ(db.get_text("config", "pinlv"), "1M");
        EXPECT_EQ(db.get_text("config", "program_depict"), "note of " + name);
        EXPECT_EQ(db.get_text("config", "ic_type"), "WS2811/2812");
        EXPECT_EQ(db.get_int("config", "controller_id"), ws.ic_choice().controller_id);
        EXPECT_EQ(db.get_int("config", "ff_chip"), 1);
        EXPECT_EQ(db.get_int("config", "Tcontroller_all"), 1);
        EXPECT_EQ(db.get_int("config", "RGB_Class"), t.lamp_type);
        EXPECT_TRUE(fs::is_directory(projects / name / "dat"));
        EXPECT_TRUE(ws.project_db().encrypted());
    }
}

TEST_F(Lifecycle, RefusalsChangeNothing) {
    struct refusal {
        new_project_request req;
        std::string message;
    };
    auto no_ic = request("a");
    no_ic.ic_text = "";
    auto company = request("b");
    company.ic_text = "WS(华彩威）";
    auto unknown = request("c", "QK-XX");
    // 16 by 33 is 528 cells, over the 512 that QK-LINK-1 takes with lamp type 0. The same model
    // accepts 16 by 32, exactly 512, further down.
    auto link_full = request("d", "QK-LINK-1", 0, 300, 16, 33);
    // 10 by 20 is 200 cells, over the 192 that lamp type 1 allows on QK-LINK-1.
    auto link_rgbw = request("e", "QK-LINK-1", 1, 200, 10, 20);
    auto huge = request("f", "QK-SD-4", 0, 512, 100000, 100000);
    const refusal cases[] = {
        {no_ic, "选择IC型号"},
        {company, "选择IC型号"},
        {unknown, "未知的控制器型号：QK-XX"},
        // The old words, then what the grid holds and what the model takes
        // (RGBW lamps use more of the port's channels).
        {link_full,
         "单机最大点数<512：画布有 528 个点，QK-LINK-1 每台最多带 512 个点，"
         "请减小画布或选择其他型号"},
        {link_rgbw,
         "单机最大点数<384：画布有 200 个点，QK-LINK-1 每台最多带 192 个点，"
         "请减小画布或选择其他型号"},
        {huge, "画布的高和宽应在 1 到 100000 之间，且总点数不超过 16777216"},
    };
    for (const auto& t : cases) {
        workspace ws;
        const auto r = create(ws, t.req);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, t.message);
        EXPECT_FALSE(ws.has_project());
        // No folder named after the project file's stem may exist after a refusal.
        EXPECT_FALSE(fs::exists(t.req.path.parent_path() / t.req.path.stem()));
    }
    workspace ws;
    // The same refusal in English carries the same counts, 528 and 512.
    ws.use_language(language::en);
    EXPECT_EQ(create(ws, link_full).message,
              "Port max Pixels <512: the grid has 528 lamps and QK-LINK-1 takes at most 512 per "
              "controller; make the grid smaller or choose another model");
    EXPECT_TRUE(create(ws, request("g", "QK-LINK-1", 0, 300, 16, 32)).ok) << "512 cells fit";
}

TEST_F(Lifecycle, LampTypeMessage) {
    // The message gives the port maximum for RGBW lamp types and is empty for lamp type 0.
    EXPECT_EQ(lamp_type_message(1, 2048, language::cn), "端口最大数量：1536");
    EXPECT_EQ(lamp_type_message(2, 1024, language::en), "Port max Pixels 3072");
    EXPECT_EQ(lamp_type_message(0, 1024, language::cn), "");
}

TEST_F(Lifecycle, AnExistingProjectIsReplacedOnlyWhenAsked) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("show")).ok);
    ws.exit_save();
    std::ofstream(projects / "show" / "stale.txt") << "old";
    // Creating over an existing folder is refused and sets folder_exists, and the old files stay.
    // Only with replace set is the folder emptied and rebuilt with the new model.
    const auto again = create(ws, request("show"));
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.folder_exists);
    EXPECT_TRUE(fs::exists(projects / "show" / "stale.txt"));
    auto replace = request("show", "QK-SD-8");
    replace.replace = true;
    ASSERT_TRUE(create(ws, replace).ok);
    EXPECT_FALSE(fs::exists(projects / "show" / "stale.txt"));
    EXPECT_EQ(ws.project_db().get_text("config", "controller_type"), "QK-SD-8");
}

// Reads the TController table's variable and content pairs in insertion order.
std::vector<std::pair<std::string, std::string>> controller_rows(project_database& db) {
    std::vector<std::pair<std::string, std::string>> rows;
    auto q = db.db().prepare("SELECT variable, content FROM TController ORDER BY rowid");
    while (q.step()) {
        rows.emplace_back(*q.column_text(0), *q.column_text(1));
    }
    return rows;
}

TEST_F(Lifecycle, SaveWritesEightCountsPerControllerAndIsRepeatable) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("two", "QK-SD-4", 0, 1, 50, 50)).ok);
    // With 512 slots on each of 4 ports, 4 * 512 + 3 fills one controller and puts 3 lamps on a
    // second.
    wire(ws, 4 * 512 + 3);  // one full controller and three lamps of the next
    ASSERT_EQ(ws.TController().size(), 2u);
    ws.exit_save();
    auto first = controller_rows(ws.project_db());
    ASSERT_EQ(first.size(), 16u);
    // Eight rows, c<i>p0 to c<i>p7, are written per controller; ports 4 to 7 of this 4-port model
    // are stored as "0".
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(first[j], (std::pair<std::string, std::string>{"c0p" + std::to_string(j),
                                                                 j < 4 ? "512" : "0"}));
        EXPECT_EQ(first[8 + j].first, "c1p" + std::to_string(j));
    }
    EXPECT_EQ(first[8].second, "3");
    // A second save must write the same rows rather than append, and the controller total stays 2.
    ws.exit_save();
    EXPECT_EQ(controller_rows(ws.project_db()), first);
    EXPECT_EQ(ws.project_db().get_int("config", "Tcontroller_all"), 2);
}

TEST_F(Lifecycle, GridWrittenAfterAnEditComesBackByteForByte) {
    const auto req = request("grid", "QK-SD-2", 0, 1, 6, 7);
    std::vector<cell_bytes> before;
    {
        workspace ws;
        ASSERT_TRUE(create(ws, req).ok);
        wire(ws, 30);
        ws.insert_tcontroller_list();
        ws.exit_save();
        // Cells are encoded after the save, so the comparison covers exactly what was written.
        for (const auto& c : ws.grid().cells()) {
            before.push_back(encode_cell(c));
        }
    }
    workspace ws;
    ws.open_p(projects / "grid" / "grid.cc");
    ASSERT_EQ(ws.grid().cells().size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(encode_cell(ws.grid().cells()[k]), before[k]) << "cell " << k;
    }
    EXPECT_EQ(ws.TController()[0]->get_port_reality_count(0), 30);
    EXPECT_EQ(ws.TController()[0]->get_item(0, 29).dot_true, (mouse_infoClass{4, 1}));
}

TEST_F(Lifecycle, UndoStatesOfAnEarlierRunAreNotReachable) {
    {
        workspace ws;
        ASSERT_TRUE(create(ws, request("old")).ok);
        wire(ws, 2);
        ws.insert_tcontroller_list();
        ws.exit_save();
    }
    const fs::path dir = grid_dir(projects / "old");
    // Numbered .bin files in the grid folder are treated as undo states; opening deletes them,
    // resets portlist_n to 0 and keeps contorller_list.bin.
    for (const char* name : {"0.bin", "11.bin", "42.bin"}) {
        std::ofstream(dir / name) << "stale";
    }
    workspace ws;
    ws.open_p(projects / "old" / "old.cc");
    EXPECT_EQ(ws.portlist_n(), 0);
    for (const char* name : {"0.bin", "11.bin", "42.bin"}) {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
    EXPECT_TRUE(fs::exists(dir / "contorller_list.bin"));
}

TEST_F(Lifecycle, AResetProjectIsNotOverwrittenByALaterSave) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("keep")).ok);
    wire(ws, 5);
    ws.exit_save();
    const auto rows = controller_rows(ws.project_db());
    // After new_clear no project is bound, so both later saves write nothing and the stored rows
    // and port count stay as they were.
    ws.new_clear();  // "New" followed by a cancelled dialog
    EXPECT_FALSE(ws.has_project());
    ws.exit_save();  // "Save" and closing the window
    ws.exit_save();
    workspace check;
    check.open_p(projects / "keep" / "keep.cc");
    EXPECT_EQ(controller_rows(check.project_db()), rows);
    EXPECT_EQ(check.params().port_n, 4);
}

TEST_F(Lifecycle, DamagedProjectsAreRefusedAndLeftUnbound) {
    {
        workspace ws;
        ASSERT_TRUE(create(ws, request("bad")).ok);
    }
    const fs::path file = projects / "bad" / "bad.cc";
    struct damage {
        const char* table;
        const char* key;
        const char* value;
    };
    const damage cases[] = {{"config", "port_n", "9"},
                            {"config", "port_nmax_t", "-1"},
                            {"config", "Tcontroller_all", "abc"},
                            {"p_canvas", "w", "100000000"},
                            {"TController", "c0p0", "99999"}};
    // Each case corrupts one stored value, expects open_p to throw and leave the workspace
    // unbound, then restores the value so the next case tests a single fault. The final open
    // proves the file was restored.
    for (const auto& d : cases) {
        project_database db;
        db.bind(file);
        const std::string old = db.get_text(d.table, d.key);
        db.set_text(d.table, d.key, d.value);
        workspace w;
        EXPECT_ANY_THROW(w.open_p(file)) << d.key;
        EXPECT_FALSE(w.has_project()) << d.key;
        db.set_text(d.table, d.key, old);
    }
    workspace w;
    EXPECT_NO_THROW(w.open_p(file));
}

TEST_F(Lifecycle, AWindowResizeKeepsLampAddresses) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("resize", "QK-SD-1", 0, 512, 4, 4)).ok);
    wire(ws, 6);
    // The canvas's suofang before the resize; the cell's dot must still be 7 times it afterwards,
    // so the resize changes neither zoom nor addresses.
    const double zoom = ws.design_surface().get_canvas().suofang;
    ws.set_design_surface(300, 200);
    const auto& cell = ws.grid().get_arrayback_dot(1, 1);
    EXPECT_EQ(cell.t_array_num, (lamp_address{1, 0, 5}));
    EXPECT_TRUE(cell.has_cir);
    const auto step = static_cast<float>(7 * zoom);
    EXPECT_EQ(cell.dot, (point_f{step, step})) << "the zoom is kept";
    // ... and the grid is centred on the new surface.
    const auto c = ws.design_surface().get_canvas();
    EXPECT_EQ(static_cast<int>(c.left_top.x) + c.can_w / 2, 150);
    EXPECT_EQ(static_cast<int>(c.left_top.y) + c.can_h / 2, 100);
}

// The language stored in the settings, and whether one was stored at all
// (the main window keeps its design texts when none was).
TEST_F(Lifecycle, LanguageIsLoadedFromTheSettings) {
    const struct {
        const char* stored;
        bool known;
        language l;
    } cases[] = {{"cn", true, language::cn},
                 {"en", true, language::en},
                 {"big", true, language::big},
                 {"fr", false, language::cn},
                 {"", false, language::cn}};
    for (const auto& c : cases) {
        workspace ws;
        ws.settings().updat_sqlite("lag", c.stored);
        // The language is set to big first, so an unknown or empty stored value shows
        // load_language returning false and falling back to cn.
        ws.use_language(language::big);
        EXPECT_EQ(ws.load_language(), c.known) << c.stored;
        EXPECT_EQ(ws.ui_language(), c.l) << c.stored;
    }
}

TEST_F(Lifecycle, ProjectLocationIsNamedAfterTheFile) {
    // A file already inside a folder named after its stem keeps that folder. A file beside it gets
    // a folder named after the stem.
    const auto as_is = project_location_for("/shows/hall/hall.cc");
    EXPECT_EQ(as_is.folder, fs::path("/shows/hall"));
    EXPECT_EQ(as_is.database, fs::path("/shows/hall/hall.cc"));
    const auto moved = project_location_for("/shows/hall.cc");
    EXPECT_EQ(moved.folder, fs::path("/shows/hall"));
    EXPECT_EQ(moved.database, fs::path("/shows/hall/hall.cc"));
    // The extension is added only when the name does not already end in .cc; the check also
    // accepts .CC, and an empty path stays empty.
    EXPECT_EQ(with_project_extension("/shows/hall"), fs::path("/shows/hall.cc"));
    EXPECT_EQ(with_project_extension("/shows/hall.CC"), fs::path("/shows/hall.CC"));
    EXPECT_EQ(with_project_extension("/shows/hall.cc.bak"), fs::path("/shows/hall.cc.bak.cc"));
    EXPECT_EQ(with_project_extension(""), fs::path());
}

}  // namespace
}  // namespace pixora
