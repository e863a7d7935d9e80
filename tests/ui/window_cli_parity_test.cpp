// The windows and pixora-cli run one core function per job: for the same
// project and settings, the SD output dialog and `sd-out` write the same
// bytes, and the colour-effect window and `effect` the same frames.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "support/project_snapshot.h"
#include "support/run_process.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/output/output_page.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

class WindowAndCli : public test::tool_window_fixture {
  protected:
    // The open project as it is stored now, copied under the same name into
    // another folder, for the CLI to work on while the window holds the first.
    fs::path copy_for_cli() {
        ws->insert_tcontroller_list();  // the fixture's wiring, stored as an edit
        ws->exit_save();
        const fs::path to = projects / "cli" / ws->p_savepath().filename();
        fs::create_directories(to.parent_path());
        fs::copy(ws->p_savepath(), to, fs::copy_options::recursive);
        return to / ws->p_save_filename().filename();
    }

    static test::process_result cli(const std::string& args) {
        return test::run_process(std::string(PIXORA_CLI) + " " + args);
    }

    // Every file below `folder` by its relative name, with its bytes.
    static std::map<std::string, std::string> files_below(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (e.is_regular_file()) {
                out[e.path().lexically_relative(folder).string()] = test::file_text(e.path());
            }
        }
        return out;
    }

    static std::vector<std::string> keys(project_database& db,
                                         std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const char* name : names) {
            out.push_back(db.get_text("config", name));
        }
        return out;
    }

    test::prompt_log log;
};

TEST_F(WindowAndCli, SdOutputWritesTheSameBytes) {
    with_frames(4);
    const fs::path cli_cc = copy_for_cli();
    ui::output_page page(*ws, nullptr);
    page.on_sd_clicked();
    ui::sd_output_dialog* form = page.sd_dialog();
    form->max_slider(1)->setValue(16);
    form->max_slider(3)->setValue(200);
    form->order_list()->setCurrentIndex(2);  // GRB
    form->pwm_box()->setChecked(true);
    form->use_random_seed(7);
    log.save_answer = QString::fromStdString((projects / "window" / "0.bin").string());
    const auto written = form->on_write_clicked();
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->outcome, sd_outcome::written);

    const auto r = cli("sd-out " + test::quoted(cli_cc.string()) + " " +
                       test::quoted((projects / "by-cli" / "0.bin").string()) +
                       " --order GRB --pwm --max 255,16,255,200 --seed 7");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto by_window = files_below(projects / "window");
    ASSERT_FALSE(by_window.empty());
    EXPECT_EQ(by_window, files_below(projects / "by-cli"));

    const std::initializer_list<const char*> stored = {"maxr", "maxg",     "maxb",
                                                       "maxw", "rgbw_ord", "pwm"};
    workspace reader;
    reader.open_p(cli_cc, project_access::reading);
    EXPECT_EQ(keys(ws->project_db(), stored), keys(reader.project_db(), stored));
}

TEST_F(WindowAndCli, ColourEffectMakesTheSameFrames) {
    const fs::path cli_cc = copy_for_cli();
    ui::animation_page page(*ws, nullptr);
    page.on_effect_clicked();
    page.effect_window()->slot_button(1, false)->click();  // " 2 >"
    for (int k = 0; k < 5; ++k) {
        page.effect_window()->move_button(move_direction::left)->click();
    }
    ws->exit_save();

    const auto r =
        cli("effect " + test::quoted(cli_cc.string()) + " --slot 2 --move left --count 5");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(frames_in_file(), 5u);
    EXPECT_EQ(test::file_text(frame_file()),
              test::file_text(frame_file_path(cli_cc.parent_path())));
    const std::initializer_list<const char*> counters = {"rgb_TotalFrames", "w_TotalFrames",
                                                         "y_TotalFrames", "z_TotalFrames"};
    workspace reader;
    reader.open_p(cli_cc, project_access::reading);
    EXPECT_EQ(keys(ws->project_db(), counters), keys(reader.project_db(), counters));
}

}  // namespace
}  // namespace pixora
