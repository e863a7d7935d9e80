// The output page: "SD文件" opens the SD dialog sd_output_dialog, whose "确定" writes
// one file per controller for the SD cards.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <fstream>
#include <iterator>

#include "tool_window_fixture.h"
#include "ui/output/output_page.h"

namespace pixora {
namespace {

using ui::output_page;
using ui::sd_output_dialog;

// Each test gets an output page on the fixture's project, with the save dialog answering
// card/0.bin under the projects folder.
class SdOutput : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<output_page>(*ws, nullptr);
        card = projects / "card";
        log.save_answer = QString::fromStdString((card / "0.bin").string());
    }
    void TearDown() override { page.reset(); }

    // Reads a value stored under the config table of the project database.
    std::string config(const char* key) { return ws->project_db().get_text("config", key); }

    std::unique_ptr<output_page> page;
    test::prompt_log log;
    std::filesystem::path card;
};

TEST_F(SdOutput, OkWritesAFilePerControllerAndStoresTheSettings) {
    with_frames(3);
    page->on_sd_clicked();
    sd_output_dialog* form = page->sd_dialog();
    ASSERT_TRUE(form->isVisible());
    // The first ceiling slider starts at 255.
    EXPECT_EQ(form->max_slider(0)->value(), 255);
    form->max_slider(1)->setValue(16);
    // Moving a slider writes the ceiling into the workspace parameters immediately, before OK is
    // pressed.
    EXPECT_EQ(ws->params().ceilings[1], 16);  // stored at once
    EXPECT_EQ(form->max_label(1)->text(), "16");
    form->order_list()->setCurrentIndex(2);  // GRB
    form->pwm_box()->setChecked(true);
    form->ok_button()->click();

    // The chosen card/0.bin ends up as card/0/1/0.bin, where folder 1 belongs to the only
    // controller.
    const std::filesystem::path out = card / "0" / "1" / "0.bin";
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(card / "0" / "2"));  // one controller
    // The header, then per frame every slot of every port, 3 bytes each.
    const auto& p = ws->params();
    // The size is 512 header bytes plus 3 frames × ports × slots × 3 bytes. With 4 ports of 512
    // slots that would be 512 + 18432 = 18944.
    EXPECT_EQ(std::filesystem::file_size(out),
              512u + 3u * std::uint64_t(p.port_n) * std::uint64_t(p.slots_per_port) * 3u);
    EXPECT_EQ(log.messages, QStringList{"SD OUT OK\n" + QString::fromStdString(out.string())});
    // The save dialog was asked with the bin filter, the bin suffix and a start name of 0.
    EXPECT_EQ(log.requests.back(), "*.bin (*.bin)");
    EXPECT_EQ(log.save_suffix, "bin");
    EXPECT_EQ(log.save_start, "0");
    // The progress bar ends full.
    EXPECT_EQ(form->progress()->value(), form->progress()->maximum());
    // The order, the G ceiling and the PWM choice are kept both in the parameters and in the
    // project's config table.
    EXPECT_EQ(ws->params().rgb_ord, 2);
    EXPECT_EQ(config("maxg"), "16");
    EXPECT_EQ(config("rgbw_ord"), "2");
    EXPECT_EQ(config("pwm"), "1");
}

// Returns a file's bytes after the 512-byte header. std::min turns a file shorter than 512 bytes
// into an empty result instead of a start past its end.
std::vector<char> data_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {all.begin() + std::min<std::ptrdiff_t>(512, std::ssize(all)), all.end()};
}

TEST_F(SdOutput, TheGammaBoxTurnsTheCurveOnAndTheLabelShowsItsValue) {
    with_frames(3);
    page->on_sd_clicked();
    sd_output_dialog* form = page->sd_dialog();
    const std::filesystem::path out = card / "0" / "1" / "0.bin";
    // Gamma starts off, with its label showing 1.8.
    EXPECT_FALSE(form->gamma_group()->isChecked()) << "off by default";
    EXPECT_EQ(form->gamma_value()->text(), "1.8");
    form->ok_button()->click();
    // The bytes written with gamma off, kept to compare with later runs.
    const std::vector<char> plain = data_bytes(out);
    ASSERT_FALSE(plain.empty());

    form->close();
    page->on_sd_clicked();
    // Reopening through on_sd_clicked empties the bar that the previous write filled.
    EXPECT_EQ(form->progress()->value(), 0) << "the bar starts empty";
    form->gamma_group()->setChecked(true);
    // The slider's maximum reads 2.7.
    form->gamma_slider()->setValue(form->gamma_slider()->maximum());
    EXPECT_EQ(form->gamma_value()->text(), "2.7");
    form->ok_button()->click();
    EXPECT_NE(data_bytes(out), plain) << "the curve changes the mid-range bytes";

    page->on_sd_clicked();
    form->gamma_group()->setChecked(false);
    form->ok_button()->click();
    // Turning gamma off again must give the first output byte for byte.
    EXPECT_EQ(data_bytes(out), plain) << "off again, the bytes are as before";
}

TEST_F(SdOutput, NothingIsWrittenWithoutLampsFramesOrAFileName) {
    // The dialog is shown directly, without on_sd_clicked, while no frame file exists yet.
    sd_output_dialog* form = page->sd_dialog();
    form->show();
    form->ok_button()->click();  // no frame file: silently nothing
    EXPECT_TRUE(log.messages.isEmpty());

    with_frames(1);
    log.save_answer.clear();  // the user cancels the save dialog
    // With no file name, on_write_clicked returns an empty optional and creates no card folder.
    EXPECT_FALSE(form->on_write_clicked().has_value());
    EXPECT_FALSE(std::filesystem::exists(card));

    // Sets every port of every controller to hold no lamps.
    for (auto& c : ws->TController()) {
        for (int p = 0; p < c->get_port_n(); ++p) {
            c->set_port_count(p, 0);
            for (int k = 0; k < c->get_port_count(p); ++k) {
                c->set_item(p, k, empty_slot());
            }
        }
    }
    form->ok_button()->click();
    // Without lamps, the dialog asks for pixels to be drawn first and writes nothing.
    EXPECT_EQ(log.messages, QStringList{test::u8("请先在画布绘制像素点")});
    EXPECT_FALSE(std::filesystem::exists(card));
}

TEST_F(SdOutput, ShowingTakesTheProjectSettingsAndLanguage) {
    // The settings and language are changed before show, which is when the dialog reads them.
    ws->params().ceilings[0] = 100;
    ws->params().rgb_ord = 5;
    ws->use_language(language::en);
    page->sd_dialog()->show();
    EXPECT_EQ(page->sd_dialog()->max_slider(0)->value(), 100);
    EXPECT_EQ(page->sd_dialog()->max_label(0)->text(), "100");
    // Order index 5 shows as BGR.
    EXPECT_EQ(page->sd_dialog()->order_list()->currentText(), "BGR");
    EXPECT_EQ(page->sd_dialog()->order_label()->text(), "RGB Order");
    EXPECT_EQ(page->sd_dialog()->ok_button()->text(), "OK");
    EXPECT_EQ(page->sd_dialog()->close_button()->text(), "Cancel");
    // The PWM caption ends with a space.
    EXPECT_EQ(page->sd_dialog()->pwm_box()->text(), "PWM Reverse ");
    EXPECT_EQ(page->sd_dialog()->gamma_slider()->value(), 3);
    page->sd_dialog()->close_button()->click();
    EXPECT_FALSE(page->sd_dialog()->isVisible());
}

TEST_F(SdOutput, TheMainWindowsButtonOpensTheDialog) {
    QToolButton sd;
    sd.setEnabled(false);
    // connect_output_toolbar looks up the SD button by id and enables it. The lookup returns
    // nullptr for every other id.
    ui::connect_output_toolbar(*page, [&](ui::tool_button id) -> QAbstractButton* {
        return id == ui::tool_button::sd_card ? &sd : nullptr;
    });
    EXPECT_TRUE(sd.isEnabled());
    sd.click();
    EXPECT_TRUE(page->sd_dialog()->isVisible());
}

}  // namespace
}  // namespace pixora
