// "视频" on the animation page: the media dialog's filter, the choice of the
// source by extension, and the show-file import window show_import_window storing a
// small show file as frames.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <fstream>

#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"

namespace pixora {
namespace {

using ui::animation_page;

// The fixture replaces `open_flash` and `open_video` with hooks that record "flash:path" or
// "video:path" in `opened`. The tests can then see which source was chosen without starting it.
class ShowImport : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<animation_page>(*ws, nullptr);
        page->open_flash = [this](const std::filesystem::path& p) {
            opened << QString::fromStdString("flash:" + p.string());
        };
        page->open_video = [this](const std::filesystem::path& p) {
            opened << QString::fromStdString("video:" + p.string());
        };
    }
    void TearDown() override { page.reset(); }

    // A show file of 1 x 2 pictures: 10 20 30 127 0 0 | 0 0 0 5 5 5.
    std::filesystem::path small_show(const std::string& name) {
        const std::filesystem::path file = projects / name;
        // The same bytes are written under every name, so across the cases only the file name and
        // its extension differ.
        const unsigned char bytes[] = {0, 0,  0,  2,  0,   1, 0, 2, 0, 0, 0, 0, 0,
                                       0, 10, 20, 30, 127, 0, 0, 0, 0, 0, 5, 5, 5};
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        return file;
    }
    void choose(const std::filesystem::path& file) {
        // The prompt log answers the media dialog with this file, and `on_video_clicked` runs the
        // "视频" handler just as the toolbar does.
        log.open_answer = QString::fromStdString(file.string());
        page->on_video_clicked();
    }

    std::unique_ptr<animation_page> page;
    test::prompt_log log;
    QStringList opened;
};

TEST_F(ShowImport, TheExtensionAsWrittenChoosesTheSource) {
    struct ext_case {
        const char* name;
        const char* source;  // nullptr: the show-import window
    };
    // The extension is compared as written, case included. Only lowercase "swf" goes to flash, and
    // only lowercase "qk" and "tol" open the import window. "show.QK" and "c.SWF" fall to video.
    const ext_case cases[] = {{"a.swf", "flash"}, {"b.mp4", "video"}, {"show.QK", "video"},
                              {"c.SWF", "video"}, {"d.tol", nullptr}, {"e.qk", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        const std::filesystem::path file = small_show(c.name);
        choose(file);
        // The chosen path is recorded whichever source handles it.
        EXPECT_EQ(page->fmov_path(), file);
        if (c.source) {
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.source) + ":" +
                                          QString::fromStdString(file.string())});
            EXPECT_FALSE(page->import_window()->isVisible());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(page->import_window()->isVisible());
            // Closed so the next case starts with the window hidden.
            page->import_window()->close();
        }
    }
    // Only the first dialog request is checked; the filters run SWF first, then video, then
    // QK/TOL, and end with all files.
    EXPECT_TRUE(
        log.requests.front().startsWith("SWF Files (*.swf);;Video/Audio/Picture Files "
                                        "(*.3GP *.ASF"));
    EXPECT_TRUE(log.requests.front().contains(";;QK/TOL (*.qk *.tol);;"));
    EXPECT_TRUE(log.requests.front().endsWith(";;All Files (*.*)"));
}

TEST_F(ShowImport, ImportStoresThePicturesStretchedOnTheGrid) {
    choose(small_show("show.qk"));
    ui::show_import_window* form = page->import_window();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "*.QK / *.TOL");
    // Two pictures give a range of 1 to 2 and a progress maximum of 2.
    EXPECT_EQ(form->start_box()->value(), 1);
    EXPECT_EQ(form->end_box()->value(), 2);
    EXPECT_EQ(form->progress()->maximum(), 2);
    // The preview shows picture 1 smoothly scaled: its left half near (20, 40, 60).
    const QRgb left = form->preview()->image().pixel(10, 150);
    EXPECT_EQ(qRed(left), 20);
    EXPECT_EQ(qGreen(left), 40);
    // The slider counts from 0 and the box from 1, so slider 0 shows box 1, and box 2 moves the
    // slider to 1.
    form->end_slider()->setValue(0);
    EXPECT_EQ(form->end_box()->value(), 1);
    form->end_box()->setValue(2);
    EXPECT_EQ(form->end_slider()->value(), 1);

    form->import_button()->click();
    // The import runs under the event loop, so the test waits for it to finish before reading the
    // frames.
    ASSERT_TRUE(test::wait_until([&] { return !form->importing(); }));
    EXPECT_EQ(frames_in_file(), 2u);
    EXPECT_EQ(ws->counters().z_TotalFrames, 2);
    EXPECT_EQ(form->windowTitle(), "TotalFrames:2");
    EXPECT_EQ(form->progress()->value(), 2);
    EXPECT_FALSE(form->has_file());  // released after the import
    // The cells are checked at the grid's corners and at row 3 of the last column, where the two
    // stretched pictures' values land.
    EXPECT_EQ(cell(0, 0, 0), (color_list_class{20, 40, 60, 0}));
    EXPECT_EQ(cell(0, kRows - 1, kCols - 1), (color_list_class{254, 0, 0, 0}));
    EXPECT_EQ(cell(1, 3, kCols - 1), (color_list_class{10, 10, 10, 0}));
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:2");

    // With the file released after the import, a second click starts nothing and stores no frame.
    form->import_button()->click();  // no file any more: nothing happens
    EXPECT_FALSE(form->importing());
    EXPECT_EQ(frames_in_file(), 2u);
    form->close();
    form->show();  // showing again loads the file anew
    EXPECT_TRUE(form->has_file());
}

TEST_F(ShowImport, ADamagedShowFileIsReportedAndNotOpened) {
    const std::filesystem::path file = projects / "bad.tol";
    // Five bytes are too few for a show file: one message is shown and the window stays closed.
    std::ofstream(file, std::ios::binary) << "short";
    choose(file);
    EXPECT_FALSE(page->import_window()->isVisible());
    EXPECT_EQ(log.messages.size(), 1);
}

TEST_F(ShowImport, TextsFollowTheLanguage) {
    ws->use_language(language::en);
    choose(small_show("s.qk"));
    // The button texts are made when the window is shown, so they follow the language set
    // beforehand.
    EXPECT_EQ(page->import_window()->import_button()->text(), "Collection");
    EXPECT_EQ(page->import_window()->close_button()->text(), "Close");
}

}  // namespace
}  // namespace pixora
