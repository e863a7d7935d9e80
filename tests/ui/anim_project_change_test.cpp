// A capture or import under way when the user opens another project: it
// ends first, its frames stay counted in its own project, and nothing lands
// in the next project or, while none is open, anywhere.
#include <QPushButton>
#include <fstream>

#include "frames/frame_paths.h"
#include "main_window_fixture.h"
#include "project/project_database.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/show_import_window.h"
#include "ui/sources/text_source_window.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::u8s;

QString qpath(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// A message box runs the event loop while it waits for the user: so do these.
struct waiting_prompts : test::scripted_prompts {
    // Records the message through the base class, then spins the event loop for 200 ms, as a real
    // message box would. This gives a running import's timer ticks a chance to fire while the
    // failure is being reported.
    void inform(QWidget* parent, const QString& title, const QString& text) override {
        scripted_prompts::inform(parent, title, text);
        test::wait_until([] { return false; }, 200);
    }
};

// SetUp opens "second", then creates "first" through the "新建" menu. So "first" is the open project
// and "second" exists for the tests to switch to.
class ProjectChange : public test::main_window_fixture {
  protected:
    void SetUp() override {
        main_window_fixture::SetUp();
        // With the working directory at `projects`, a frame written while no project is open would
        // land there. The second test checks that no "dat" appears.
        fs::current_path(projects.path());  // where a frame file without a project would land
        start_with_project("second");
        // Registered before the menu choice, because the new-project window is modal and blocks
        // until this handler fills it in with `first.cc`.
        test::on_next_modal([&](QWidget* m) {
            fill_and_confirm(qobject_cast<ui::new_project_window*>(m), qpath(projects / "first.cc"),
                             {});
        });
        choose(w->system_menu(), u8s("新建"));
        ASSERT_EQ(ws().p_save_filename(), project_file("first"));
    }
    void TearDown() override {
        // Restores the working directory captured in `home` when the fixture was built, after the
        // base TearDown has run.
        main_window_fixture::TearDown();
        fs::current_path(home);
    }
    // Frames in a project's file, and the total its database holds.
    std::uint64_t frames_in(const std::string& name) {
        const fs::path file = frame_file_path(project_file(name).parent_path());
        // Each frame counts as 12 * 16 * 4 = 768 bytes, so a 2304-byte file counts as 3 frames. A
        // missing file counts as 0.
        return fs::exists(file) ? fs::file_size(file) / (12 * 16 * 4) : 0;
    }
    std::string stored_total(const std::string& name) {
        project_database db;
        db.bind(project_file(name));
        // The total is kept as text, so the tests compare it with `std::to_string` of a count.
        return db.get_text("config", "z_TotalFrames");
    }
    void open(const fs::path& cc, test::scripted_prompts& answering) {
        // The answer is queued before "打开" is chosen, so the open dialog returns `cc` when it
        // asks.
        answering.open_answers.push_back(qpath(cc));
        choose(w->system_menu(), u8s("打开"));
    }

    // Initialised when the fixture is built, before SetUp changes the working directory.
    const fs::path home = fs::current_path();
};

TEST_F(ProjectChange, TextCaptureEndsInItsOwnProject) {
    ui::animation_page& page = *w->animation();
    page.on_text_clicked();
    ui::text_source_window* text = page.text_window();
    text->capture_button()->click();
    // At least three frames must be stored before the switch, so the capture is under way when the
    // other project opens.
    ASSERT_TRUE(test::wait_until([&] { return frames_in("first") >= 3; }));
    open(project_file("second"), prompts);
    ASSERT_EQ(ws().p_save_filename(), project_file("second"));
    EXPECT_FALSE(text->isVisible());
    test::wait_until([] { return false; }, 200);  // time for stray ticks
    // "second" must get no frame from the capture that was ended, not even from a late tick.
    EXPECT_EQ(frames_in("second"), 0u);
    EXPECT_EQ(stored_total("first"), std::to_string(frames_in("first")))
        << "the first project counts every frame it holds";
    EXPECT_EQ(ws().counters().z_TotalFrames, 0);
}

TEST_F(ProjectChange, AShowImportEndsBeforeAFailedOpenAndWritesNowhere) {
    waiting_prompts waiting;
    // The waiting prompts let the import keep ticking while the failed open is reported, as
    // happens in the application.
    ui::set_prompts(&waiting);
    const fs::path show = projects / "long.qk";
    {
        std::string bytes = {0, 0, 0x4E, 0x20, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};  // 20000
        bytes += std::string(20000 * 3, char(60));
        std::ofstream(show, std::ios::binary) << bytes;
    }
    ui::animation_page& page = *w->animation();
    page.open_media(show);
    ui::show_import_window* import = page.import_window();
    ASSERT_TRUE(import->isVisible());
    import->import_button()->click();
    ASSERT_TRUE(test::wait_until([&] { return frames_in("first") >= 1; }));
    fs::create_directories(projects / "bad");
    // A `.cc` file that is not a database, so the open fails and "first" must stay open.
    std::ofstream(projects / "bad" / "bad.cc") << "this is not a database";
    open(projects / "bad" / "bad.cc", waiting);
    // The fixture's own prompts go back in before the checks, so later prompts are answered by
    // them.
    ui::set_prompts(&prompts);
    EXPECT_EQ(waiting.messages.size(), 1) << "the failed open is reported";
    EXPECT_EQ(ws().p_save_filename(), project_file("first")) << "the open project stays";
    EXPECT_FALSE(import->importing());
    EXPECT_FALSE(fs::exists(projects.path() / "dat")) << "no frames without a project";
    const std::uint64_t stored = frames_in("first");
    EXPECT_LT(stored, 20000u);
    // The import that was ended still records, in the database and the counters, the exact count
    // in its file.
    EXPECT_EQ(stored_total("first"), std::to_string(stored));
    EXPECT_EQ(ws().counters().z_TotalFrames, std::int64_t(stored));
}

}  // namespace
}  // namespace pixora
