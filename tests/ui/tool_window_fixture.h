// A real project for the animation and output window tests: an 8 x 10 grid
// with wired lamps, recognisable frames on demand, prompts that answer
// without dialogs and record what the user would be told, and the Qt
// application the widgets need.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "editing/workspace_fixture.h"
#include "frames/frame_fixture.h"
#include "frames/frame_io.h"
#include "qt_wait.h"
#include "ui/common/prompts.h"

namespace pixora::test {

// Answers the windows' file dialogs with prepared paths and keeps every
// message, in place of a person; installed for the whole test.
class prompt_log : public ui::prompts {
  public:
    prompt_log() { ui::set_prompts(this); }
    ~prompt_log() override { ui::set_prompts(nullptr); }
    prompt_log(const prompt_log&) = delete;
    prompt_log& operator=(const prompt_log&) = delete;

    void inform(QWidget*, const QString&, const QString& text) override { messages << text; }
    void warn(QWidget* parent, const QString& title, const QString& text) override {
        inform(parent, title, text);
    }
    bool ask(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return ask_answer;
    }
    QString open_file(QWidget*, const QString&, const QString& filter) override {
        requests << filter;
        return open_answer;
    }
    QString save_file(QWidget*, const QString&, const QString& filter, const QString& suffix,
                      const QString& start) override {
        requests << filter;
        save_suffix = suffix;
        save_start = start;
        return save_answer;
    }

    QString open_answer;
    QString save_answer;
    QString save_suffix;
    QString save_start;
    QStringList messages;
    QStringList questions;
    bool ask_answer = false;
    QStringList requests;  // filters of the dialogs asked for
};

class tool_window_fixture : public workspace_fixture {
  protected:
    static constexpr int kRows = 8;
    static constexpr int kCols = 10;
    static constexpr int kLamps = 30;

    std::unique_ptr<workspace> ws;
    const frame_grid shape{kRows, kCols};

    void SetUp() override {
        ui_app();
        ws = std::make_unique<workspace>();
        ws->set_design_surface(400, 300);
        const auto made = create(*ws, request("show", "QK-SD-4", 0, 512, kRows, kCols));
        ASSERT_TRUE(made.ok) << made.message;
        wire(*ws, kLamps);
    }

    // n pattern frames in the file, counted in the RGB and W layers.
    void with_frames(std::int64_t n) {
        write_frames(ws->p_savepath(), shape, n);
        ws->counters() = {n, n, 0, n};
    }
    std::filesystem::path frame_file() const { return frame_file_path(ws->p_savepath()); }
    std::uint64_t frames_in_file() const {
        return std::filesystem::exists(frame_file())
                   ? std::filesystem::file_size(frame_file()) / shape.frame_bytes()
                   : 0;
    }
    color_list_class cell(std::int64_t k, int r, int c) const {
        const file_handle f(frame_file(), file_handle::mode::read);
        std::vector<std::uint8_t> frame(shape.frame_bytes());
        read_frame(f, shape, k, frame);
        const std::size_t i = (std::size_t(r) * kCols + std::size_t(c)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
    }
};

// Folder for the window pictures: screenshots/ beside the build's data.
inline std::filesystem::path screenshot_dir() {
    return std::filesystem::path(PIXORA_DATA_DIR).parent_path() / "screenshots";
}

// Waits until `w` is shown, then writes it as screenshots/NAME.png.
inline void save_screenshot(QWidget* w, const std::string& name) {
    ASSERT_TRUE(wait_until([w] { return w->isVisible(); })) << name;
    QCoreApplication::processEvents();
    std::filesystem::create_directories(screenshot_dir());
    const std::filesystem::path file = screenshot_dir() / (name + ".png");
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull()) << name;
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace pixora::test
