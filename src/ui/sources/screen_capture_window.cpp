/*
 * Drives a screen recording from its buttons. Start closes the region window and checks the
 * project, the region boxes and the windowing system, then builds a frame target, a capture run, a
 * picture queue and the capture. It also starts a 40 ms timer that drains the queue into the run
 * and refreshes the status line. Pause commits the current run and resume opens a new run on the
 * same target. Stop, close, hide and errors all end in finish_recording, which destroys the
 * capture before it takes the run, and a generation number lets late error reports from an earlier
 * capture thread be dropped.
 */
#include "ui/sources/screen_capture_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "sources/video/screen_region.h"
#include "ui/common/tool_prompts.h"

namespace pixora::ui {

namespace {

const QString kCaption = QStringLiteral("ScreenCapture");
const QString kMp4Filter = QStringLiteral("MP4 format(*.mp4)");
const QString kDefaultMp4 = QStringLiteral("screen_capture.mp4");
constexpr int kDrainMs = 40;  // under the 67 ms between two pictures

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Why the screen cannot be recorded in this session, or nothing.
constexpr tr_text kNoProject{"请先打开或新建项目，再录制屏幕。",
                             "Open or create a project before recording the screen.",
                             "請先打開或新建項目，再錄製屏幕。"};
// The windowing system in use.
constexpr tr_text kNoX11{
    "录制屏幕需要 X11 桌面，但本会话通过“{}”显示窗口，无法录制屏幕。请在 X11 会话中启动 Pixora "
    "再录制屏幕。",
    "Screen recording needs an X11 desktop, but this session shows its windows through '{}', "
    "where the screen cannot be recorded. Start Pixora on an X11 session to record the screen.",
    "錄製屏幕需要 X11 桌面，但本會話通過「{}」顯示窗口，無法錄製屏幕。請在 X11 會話中啟動 Pixora "
    "再錄製屏幕。"};

// Returns a message naming the platform unless Qt runs on its xcb (X11) platform; under any other
// platform name the {} of the message is filled with that name.
std::optional<QString> no_x11_screen(language l) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        return std::nullopt;
    }
    return QString::fromStdString(fill(kNoX11, l, {platform.toStdString()}));
}

}  // namespace

// The region window's callback copies every new region into the boxes; at first only the start
// button is enabled.
screen_capture_window::screen_capture_window(animation_host& host, QWidget* parent)
    : tool_window(parent, kCaption), host_(host) {
    make_controls();
    region_window_ = new screen_region_window(this);
    region_window_->region_changed = [this](int rh, int rw, int rl, int rt) {
        updat_show(rh, rw, rl, rt);
    };
    connect(start_button_, &QPushButton::clicked, this, &screen_capture_window::on_start_clicked);
    connect(stop_button_, &QPushButton::clicked, this, &screen_capture_window::on_stop_clicked);
    connect(pause_button_, &QPushButton::clicked, this, &screen_capture_window::on_pause_clicked);
    connect(resume_button_, &QPushButton::clicked, this, &screen_capture_window::on_resume_clicked);
    connect(close_button_, &QPushButton::clicked, this, &screen_capture_window::on_close_clicked);
    connect(&drain_timer_, &QTimer::timeout, this, &screen_capture_window::drain);
    set_buttons(true, false, false, false);
}

screen_capture_window::~screen_capture_window() {
    // The capture thread ends before the queue it feeds goes away.
    capture_.reset();
}

void screen_capture_window::make_controls() {
    edtLeftTop = new QLineEdit(QStringLiteral("100,10"), this);
    edtWH = new QLineEdit(QStringLiteral("320x240"), this);
    save_box_ = new QCheckBox(u8("保存视频"), this);
    txtOutput = new QLineEdit(this);
    txtOutput->setReadOnly(true);
    lblStatus = new QLabel(this);
    start_button_ = new QPushButton(u8("开始"), this);
    stop_button_ = new QPushButton(u8("结束"), this);
    pause_button_ = new QPushButton(u8("暂停"), this);
    resume_button_ = new QPushButton(u8("恢复"), this);
    close_button_ = new QPushButton(u8("关闭"), this);
    // The box stays disabled without an encoder, and choose_mp4 then never asks for a file.
    if (!screen_capture::can_save_mp4()) {
        save_box_->setEnabled(false);
        save_box_->setToolTip(QStringLiteral("This FFmpeg has no H.264 encoder"));
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Pos: "), this), 0, 0);
    grid->addWidget(edtLeftTop, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size:  "), this), 0, 2);
    grid->addWidget(edtWH, 0, 3);
    grid->addWidget(save_box_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Output"), this), 1, 2);
    grid->addWidget(txtOutput, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {start_button_, stop_button_, pause_button_, resume_button_, close_button_}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(lblStatus);
    column->addLayout(buttons);
}

void screen_capture_window::apply_language(language) {}

void screen_capture_window::show_capture() {
    show();
    raise();
    activateWindow();
}

void screen_capture_window::prepare() {
    centre_on_parent();
    region_window_->show();
    region_window_->raise();
    // Fills the boxes from the region window's current rectangle, so they match it before anything
    // is moved.
    updat_show(region_window_->h, region_window_->w, region_window_->l, region_window_->t);
}

void screen_capture_window::centre_on_parent() {
    adjustSize();
    QRect around;
    if (parentWidget() != nullptr) {
        // Centres on the parent's top-level frame, or on the primary screen's available area
        // without a parent; with neither, the position is left as it is.
        around = parentWidget()->window()->frameGeometry();
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        around = s->availableGeometry();
    }
    if (around.isValid()) {
        move(around.center() - rect().center());
    }
}

void screen_capture_window::updat_show(int rh, int rw, int rl, int rt) {
    h = rh;
    w = rw;
    l = rl;
    t = rt;
    // The rectangle is built left, top, width, height from the height-first arguments.
    const screen_rect r{rl, rt, rw, rh};
    edtLeftTop->setText(QString::fromStdString(offset_text(r)));
    edtWH->setText(QString::fromStdString(size_text(r)));
}

void screen_capture_window::set_buttons(bool start, bool stop, bool pause, bool resume) {
    start_button_->setEnabled(start);
    stop_button_->setEnabled(stop);
    pause_button_->setEnabled(pause);
    resume_button_->setEnabled(resume);
}

void screen_capture_window::warn(const QString& text) {
    current_prompts().warn(this, QString::fromStdString(screen_capture_title()), text);
}

void screen_capture_window::on_start_clicked() {
    if (recording()) {
        return;
    }
    // The region window must not be recorded: it is unmapped before the
    // first picture is grabbed.
    region_window_->close();
    QGuiApplication::sync();
    // If the recording cannot start, the region window comes back so the region can still be
    // adjusted.
    if (!start_recording()) {
        region_window_->show();
    }
}

// Returns nothing, after a warning, when no project is open, the boxes do not parse (they hold
// texts such as "100,10" and "320x240"), or the session is not X11; the MP4 file is chosen before
// the X11 check.
std::optional<screen_capture_options> screen_capture_window::capture_options() {
    if (!host_.ws().has_project()) {
        warn(QString::fromStdString(kNoProject.in(ui_language())));
        return std::nullopt;
    }
    screen_capture_options o;
    try {
        parse_offset(edtLeftTop->text().toStdString(), o.region);
        parse_size(edtWH->text().toStdString(), o.region);
    } catch (const std::exception& e) {
        warn(QString::fromStdString(message_in(e, ui_language())));
        return std::nullopt;
    }
    // Pictures are scaled to the open project's grid size.
    const frame_grid grid = frame_grid_of(host_.ws());
    o.grid_w = grid.w();
    o.grid_h = grid.h();
    o.mp4_file = choose_mp4();
    if (const auto why = no_x11_screen(ui_language())) {
        warn(*why);
        return std::nullopt;
    }
    return o;
}

std::optional<std::filesystem::path> screen_capture_window::choose_mp4() {
    // Both checked and enabled are needed; otherwise no MP4 is written.
    if (!save_box_->isChecked() || !save_box_->isEnabled()) {
        return std::nullopt;
    }
    // The save dialog starts from the file chosen last, or from screen_capture.mp4 the first time.
    const QString start = txtOutput->text().isEmpty() ? kDefaultMp4 : txtOutput->text();
    const QString file =
        current_prompts().save_file(this, kCaption, kMp4Filter, QStringLiteral("mp4"), start);
    if (!file.isEmpty()) {
        txtOutput->setText(file);
        start_button_->setEnabled(true);
        start_button_->setFocus();
    }
    // Cancelled: the recording goes on, into the file chosen before if any.
    if (txtOutput->text().isEmpty()) {
        return std::nullopt;
    }
    return to_path(txtOutput->text());
}

bool screen_capture_window::start_recording() {
    const std::optional<screen_capture_options> options = capture_options();
    if (!options) {
        return false;
    }
    // The callback keeps this generation; recording_ended compares it with generation_, so an
    // error from an earlier capture is ignored.
    const unsigned generation = ++generation_;
    try {
        // target_ lasts for the whole recording, so resume can open a new run on the same project.
        target_ = frame_target_for(host_.ws(), &host_.frames());
        run_ = std::make_unique<capture_run>(*target_);
        frames_ = std::make_unique<screen_frames>(options->grid_w, options->grid_h);
        capture_ = std::make_unique<screen_capture>(
            *options, frames_->sink(), [this, generation](const std::string& error) {
                // On the capture thread: the window hears of it in its own.
                QMetaObject::invokeMethod(
                    this, [this, generation, error] { recording_ended(generation, error); },
                    Qt::QueuedConnection);
            });
        FPauseFlag = 0;
        capture_->start();
    } catch (const std::exception& e) {
        // capture_ is reset so recording() is false again; frames_ and target_ are replaced on the
        // next start.
        capture_.reset();
        run_.reset();
        warn(QString::fromStdString(message_in(e, ui_language())));
        return false;
    }
    // Four bytes per lamp; for example, a 64x32 grid gives 8192 bytes, so 100 stored frames show
    // as Size 800.
    frame_bytes_ = std::uint64_t(options->grid_w) * std::uint64_t(options->grid_h) * 4;
    paused_ms_ = 0;
    clock_.start();
    set_buttons(false, true, true, false);
    stop_button_->setFocus();
    drain_timer_.start(kDrainMs);
    show_status();
    return true;
}

void screen_capture_window::drain() {
    // Nothing is drained without a recording, or while paused, when run_ is empty.
    if (!recording() || !run_) {
        return;
    }
    try {
        frames_->drain(*run_);
        show_status();
    } catch (const std::exception& e) {
        // A failed store ends the recording without trying to store the rest.
        stop_on_error(message_in(e, ui_language()));
    }
}

void screen_capture_window::stop_on_error(const std::string& error) {
    // The pictures still queued would meet the same error.
    finish_recording(false);
    region_window_->show();
    warn(QString::fromStdString(error));
}

void screen_capture_window::finish_recording(bool store_rest) {
    if (!recording()) {
        return;
    }
    // The timer stops first, then the capture is stopped and destroyed, so no picture arrives
    // while the last ones are drained; run_ is moved out so drain and later calls find no run.
    drain_timer_.stop();
    capture_->stop();  // no picture arrives after this; the MP4 is complete
    capture_.reset();
    FPauseFlag = 0;
    set_buttons(true, false, false, false);
    std::unique_ptr<capture_run> run = std::move(run_);
    // While paused run_ is empty, so a stop after a pause stores nothing more; the paused run was
    // already committed.
    if (store_rest && run) {
        // A run that fails here is abandoned: what was counted stays.
        try {
            frames_->drain(*run);
            run->finish();
        } catch (const std::exception& e) {
            warn(QString::fromStdString(message_in(e, ui_language())));
        }
    }
    show_status();
}

void screen_capture_window::recording_ended(unsigned generation, const std::string& error) {
    // An end without error is the answer to our own stop(), already handled.
    if (generation != generation_ || error.empty() || !recording()) {
        return;
    }
    finish_recording();
    region_window_->show();
    warn(QString::fromStdString(error));
}

void screen_capture_window::on_stop_clicked() {
    if (!recording()) {
        return;
    }
    finish_recording();
    region_window_->show();
}

void screen_capture_window::on_pause_clicked() {
    if (!recording() || FPauseFlag != 0) {
        return;
    }
    capture_->pause();  // returns once no picture is being delivered
    FPauseFlag = 1;
    // With pause_began_, show_status leaves the current pause out of the time, and resume adds it
    // to paused_ms_.
    pause_began_ = clock_.elapsed();
    set_buttons(false, true, false, true);
    resume_button_->setFocus();
    drain_timer_.stop();
    try {
        // The pause ends the run, so what was stored is committed.
        frames_->pause(*run_);
        // exchange empties run_ before finish runs, so no run remains even if finish throws;
        // stop_on_error then ends the recording without storing.
        std::exchange(run_, nullptr)->finish();
        show_status();
    } catch (const std::exception& e) {
        stop_on_error(message_in(e, ui_language()));
    }
}

void screen_capture_window::on_resume_clicked() {
    if (!recording() || FPauseFlag == 0) {
        return;
    }
    try {
        // The new run is made first; if it cannot be made, the recording is ended from its paused
        // state.
        run_ = std::make_unique<capture_run>(*target_);
    } catch (const std::exception& e) {
        stop_on_error(message_in(e, ui_language()));
        return;
    }
    // For example, a pause from 5000 ms to 8000 ms adds 3000 to paused_ms_.
    paused_ms_ += clock_.elapsed() - pause_began_;
    frames_->resume();
    capture_->resume();
    FPauseFlag = 0;
    set_buttons(false, true, true, false);
    pause_button_->setFocus();
    drain_timer_.start(kDrainMs);
}

void screen_capture_window::on_close_clicked() {
    finish_recording();
    region_window_->close();
    close();
}

void screen_capture_window::hideEvent(QHideEvent* event) {
    // However the window is hidden, the recording ends with what was delivered stored, and the
    // region window goes away.
    finish_recording();
    start_button_->setEnabled(true);
    region_window_->close();
    tool_window::hideEvent(event);
}

screen_frames_status screen_capture_window::frames_status() const {
    return frames_ ? frames_->status() : screen_frames_status{};
}

void screen_capture_window::show_status() {
    const screen_frames_status s = frames_status();
    // The shown time is the recording time less all pauses, including a pause still going on; for
    // example, 20000 ms elapsed, 3000 paused earlier and 2000 into this pause gives 15000 ms, so
    // Time 15, and 150 stored frames give FPS 10.
    qint64 ms = clock_.isValid() ? clock_.elapsed() - paused_ms_ : 0;
    if (FPauseFlag != 0) {
        ms -= clock_.elapsed() - pause_began_;
    }
    const qint64 seconds = ms / 1000;
    // With no time yet, FPS shows 0 rather than dividing by zero.
    const qint64 fps = ms > 0 ? s.stored * 1000 / ms : 0;
    const auto kilobytes = static_cast<qint64>(std::uint64_t(s.stored) * frame_bytes_ / 1024);
    QString text = QStringLiteral("Frame number: %1; FPS: %2; Size: %3; Time: %4")
                       .arg(s.stored)
                       .arg(fps)
                       .arg(kilobytes)
                       .arg(seconds);
    if (s.dropped > 0) {
        text += QStringLiteral("; Dropped: %1").arg(s.dropped);
    }
    lblStatus->setText(text);
}

}  // namespace pixora::ui
