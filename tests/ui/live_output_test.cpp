// The output page's live area: the output settings dialog in three
// languages, "播放" and "停止" to a loopback receiver, and the FSEQ export.
// First: these headers name fields "slots", which Qt's headers turn into a
// keyword macro.
#include "output/output_for_workspace.h"
#include "output/output_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <set>

#include "output/dmx_receiver.h"
#include "output/fseq_reader.h"
#include "support/project_snapshot.h"
#include "tool_window_fixture.h"
#include "ui/output/output_page.h"
#include "ui/output/output_settings_dialog.h"

namespace pixora {
namespace {

using ui::live_output_panel;
using ui::output_settings_dialog;

// Builds an output page over the tool-window fixture's workspace and keeps the page's live output
// panel; every test drives the panel, while its prompts go to log.
class LiveOutput : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        // The base SetUp runs first, so that ws exists before the page is built on it.
        tool_window_fixture::SetUp();
        page = std::make_unique<ui::output_page>(*ws, nullptr);
        panel = page->live_output();
    }
    // The page is destroyed here, and with it whatever panel points into, so panel must not be
    // used after TearDown.
    void TearDown() override { page.reset(); }

    // Four frames, and live output stored to go to `receiver` every step_ms.
    output_settings show_to(const test::loopback_receiver& receiver, int step_ms) {
        // Four frames are written first, so a play has something to send.
        with_frames(4);
        output_settings s;
        // Only the target and the step are set; every other field keeps its default, so the
        // protocol is the default one (the packets are read as E1.31 below).
        s.targets = {receiver.target()};
        s.step_ms = step_ms;
        // The settings are stored in the project database, where the panel reads them when playing
        // starts.
        store_output_settings(ws->project_db(), s);
        return s;
    }

    std::unique_ptr<ui::output_page> page;
    live_output_panel* panel = nullptr;
    test::prompt_log log;
};

TEST_F(LiveOutput, SettingsDialogStoresWhatIsChosenAndRefusesBadInput) {
    panel->settings_button()->click();
    output_settings_dialog* dialog = panel->settings_dialog();
    ASSERT_TRUE(dialog->isVisible());
    // Before anything is stored, the dialog shows the default step of 25 ms.
    EXPECT_EQ(dialog->step_box()->value(), 25);
    // Index 1 of the protocol box is Art-Net, as the loaded settings show below.
    dialog->protocol_box()->setCurrentIndex(1);
    // A comma and space separated list is split into two addresses with the spaces dropped.
    dialog->targets_edit()->setText("10.0.0.5, 10.0.0.6");
    dialog->universes_edit()->setText("9");
    dialog->priority_box()->setValue(90);
    // Valid input is stored and the dialog hides; on_ok_clicked reports the result.
    EXPECT_TRUE(dialog->on_ok_clicked());
    EXPECT_FALSE(dialog->isVisible());
    const output_settings s = load_output_settings(ws->project_db());
    EXPECT_EQ(s.protocol, live_protocol::artnet);
    EXPECT_EQ(s.targets, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    EXPECT_EQ(s.start_universes, std::vector<int>{9});
    EXPECT_EQ(s.priority, 90);

    // When shown again, the dialog loads the stored values, so the universes field reads "9".
    dialog->show();
    EXPECT_EQ(dialog->universes_edit()->text(), "9");
    // A universe that is not a number is refused with one message, and the stored settings stay as
    // they were.
    dialog->universes_edit()->setText("nine");
    EXPECT_FALSE(dialog->on_ok_clicked());
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_EQ(load_output_settings(ws->project_db()), s);
}

TEST_F(LiveOutput, TextsInEveryLanguage) {
    output_settings_dialog* dialog = panel->settings_dialog();
    const struct {
        language l;
        const char* title;
        const char* ok;
        const char* button;
    } cases[] = {{language::cn, "输出设置", "确定", "导出FSEQ"},
                 {language::en, "Output settings", "OK", "Export FSEQ"},
                 {language::big, "輸出設定", "確定", "匯出FSEQ"}};
    for (const auto& c : cases) {
        // The dialog and the panel are relabelled directly here, without the main window's menu;
        // the settings button carries the same text as the dialog's title.
        dialog->apply_language(c.l);
        panel->apply_language(c.l);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog->ok_button()->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(panel->fseq_button()->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(panel->settings_button()->text(), QString::fromUtf8(c.title));
    }
}

TEST_F(LiveOutput, PlaySendsTheFramesAndStopBlacksOut) {
    test::loopback_receiver receiver;
    const output_settings s = show_to(receiver, 10);
    EXPECT_FALSE(panel->playing());
    ASSERT_TRUE(panel->on_play_clicked());
    EXPECT_TRUE(panel->playing());
    // 120 ms at a 10 ms step is about twelve frames; the poll then updates the status and preview
    // labels.
    QTest::qWait(120);
    panel->on_poll_timer();
    EXPECT_TRUE(panel->status_label()->text().contains(QStringLiteral("控制器 1: ")))
        << panel->status_label()->text().toStdString();
    EXPECT_FALSE(panel->preview_label()->pixmap().isNull());
    panel->on_stop_clicked();
    EXPECT_FALSE(panel->playing());
    EXPECT_EQ(panel->status_label()->text(), QStringLiteral("已停止"));
    // The short wait lets the last datagrams, the blackout among them, reach the loopback
    // receiver.
    QTest::qWait(50);
    const auto got = receiver.received();
    // More than eight datagrams are expected from the roughly twelve steps plus the blackout.
    ASSERT_GT(got.size(), 8u);
    // The frames carry the show's colours; the end is dark.
    const auto first = test::parse_e131(got.front().bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->universe, 1);
    const auto last = test::parse_e131(got.back().bytes);
    ASSERT_TRUE(last);
    // The last packet is marked as terminated and carries only zeros.
    EXPECT_TRUE(last->terminated);
    EXPECT_EQ(last->data, std::vector<std::uint8_t>(last->data.size(), 0));
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(LiveOutput, TheAnimationsPlayDrivesTheOutputWhenAsked) {
    test::loopback_receiver receiver;
    const output_settings s = show_to(receiver, 5);
    std::int64_t animation = -1;  // the animation page is not playing
    // animation_frame stands for the animation page: -1 while it is stopped, otherwise the frame
    // it is on.
    panel->animation_frame = [&] { return animation; };
    panel->on_poll_timer();
    EXPECT_FALSE(panel->playing());  // not asked to follow
    panel->follow_box()->setChecked(true);
    panel->on_poll_timer();
    EXPECT_FALSE(panel->playing());
    animation = 2;  // play pressed on the animation page
    // With following on, a frame number from the animation page starts playing at the next poll.
    panel->on_poll_timer();
    EXPECT_TRUE(panel->playing());
    QTest::qWait(60);
    animation = -1;  // stopped there
    // A -1 stops playing at the next poll; the wait after it lets the blackout arrive.
    panel->on_poll_timer();
    EXPECT_FALSE(panel->playing());
    QTest::qWait(30);
    // Universe 1 carried frame 2, as the channel map renders it, then the blackout.
    const channel_map map = channel_map_for(*ws, s);
    const std::string frames = test::file_text(frame_file());
    std::vector<std::uint8_t> channels(static_cast<std::size_t>(map.channel_count()), 0);
    // Frame 2 begins two frames' worth of bytes into the frame file; the channel map turns it into
    // the channels that are expected to be sent.
    map.render(reinterpret_cast<const std::uint8_t*>(frames.data()) + 2 * shape.frame_bytes(),
               channels.data());
    // Equal payloads fall together in the set, so it must hold exactly frame 2 and the blackout;
    // any other frame sent on universe 1 would add an element.
    std::set<std::vector<std::uint8_t>> shown;
    for (const auto& d : receiver.received()) {
        const auto p = test::parse_e131(d.bytes);
        ASSERT_TRUE(p);
        if (p->universe == 1) {
            shown.insert(p->data);
        }
    }
    // Universe 1 carries at most the first 510 channels, so the expected payload is cut there; a
    // smaller map gives all of its channels.
    const std::size_t n = std::min<std::size_t>(channels.size(), 510);
    const std::vector<std::uint8_t> frame2(channels.begin(), channels.begin() + n);
    EXPECT_EQ(shown,
              (std::set<std::vector<std::uint8_t>>{frame2, std::vector<std::uint8_t>(n, 0)}));
}

TEST_F(LiveOutput, ExportWritesAnFseqFileOfTheShow) {
    with_frames(3);
    const auto out = projects / "show.fseq";
    // The scripted save dialog answers with this path, and log keeps the suffix it was asked for.
    log.save_answer = QString::fromStdString(out.string());
    panel->fseq_button()->click();
    EXPECT_EQ(log.save_suffix, "fseq");
    ASSERT_TRUE(std::filesystem::exists(out));
    const std::string text = test::file_text(out);
    const auto f = test::read_fseq(std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(f.frames, 3u);
    // No settings were stored, so the file carries the default 25 ms step.
    EXPECT_EQ(f.step_ms, 25);
    EXPECT_TRUE(panel->status_label()->text().contains(QStringLiteral("3")));

    // An empty answer stands for a cancelled save dialog: the export does nothing and returns
    // false.
    log.save_answer.clear();  // cancelled: nothing happens
    EXPECT_FALSE(panel->on_export_fseq_clicked());
}

}  // namespace
}  // namespace pixora
