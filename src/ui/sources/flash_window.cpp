/*
 * Implements the Flash capture window: a preview, range sliders and buttons that run a
 * flash_session feeding movie frames into the current project. Quick starts a session on the
 * window's own player_, and a 1 ms timer calls on_tick to advance it. Pause stops the timer and
 * pauses the session, and resume restarts both. Each load fills both the preview and player_ from
 * fmov_path_, and hiding ends any session and unloads the movie, so the next showing loads again.
 * Ticks, resume and end_session first check that the session's project is still open and drop the
 * session otherwise.
 */
#include "ui/sources/flash_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "frames/frame_counters.h"
#include "ui/common/tool_prompts.h"
#include "ui/common/tool_texts.h"

namespace pixora::ui {

namespace {

const tr_text kTotal{"总节拍", "Total ", "總拍數"};
const tr_text kCommon{"正常录制", "Common", "正常錄製"};
const tr_text kQuick{"快速录制", "Quick", "快速錄製"};
// Only the English table renames the resume button; the others keep its
// designed caption.
const tr_text kResume{"加速", "Stop", "加速"};
const tr_text kCannotOpen{"无法打开这个 Flash 文件：\n", "This Flash movie cannot be opened:\n",
                          "無法打開這個 Flash 文件：\n"};
// The timeline is redrawn at most this often while frames arrive every
// millisecond or so, and once more when the capture stops.
constexpr int kTimelineRefreshMs = 100;

}  // namespace

flash_window::flash_window(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("Flash")), host_(host) {
    make_controls();
    connect_controls();
    // A 1 ms interval makes the timer fire as often as the event loop allows, calling on_tick each
    // time.
    capture_timer_.setInterval(1);
    connect(&capture_timer_, &QTimer::timeout, this, &flash_window::on_tick);
}

flash_window::~flash_window() {
    // The timer stops before the session is destroyed, so no tick can reach a session being torn
    // down.
    capture_timer_.stop();
    session_.reset();  // joins the writer
}

void flash_window::make_controls() {
    ShockwaveFlash1 = new flash_preview(this);
    ProgressBar1 = new QProgressBar(this);
    start_slider_ = new QSlider(Qt::Horizontal, this);
    end_slider_ = new QSlider(Qt::Horizontal, this);
    start_box_ = new QLineEdit(this);
    end_box_ = new QLineEdit(this);
    // Labels start in Chinese; apply_language replaces them when a language is applied.
    start_label_ = new QLabel(in_language(kCaptureStart, language::cn), this);
    end_label_ = new QLabel(in_language(kCaptureEnd, language::cn), this);
    total_label_ = new QLabel(QString::fromUtf8("总节拍：           "), this);
    quick_button_ = new QPushButton(QString::fromUtf8("快速添加"), this);
    pause_button_ = new QPushButton(QString::fromUtf8("暂停"), this);
    common_button_ = new QPushButton(QString::fromUtf8("正常录制"), this);
    close_button_ = new QPushButton(QString::fromUtf8("关闭"), this);
    resume_button_ = new QPushButton(QString::fromUtf8("加速"), this);
    slower_button_ = new QPushButton(QString::fromUtf8("减速"), this);
    auto* grid = new QGridLayout;
    const std::array<std::array<QWidget*, 3>, 2> rows = {
        {{start_label_, start_slider_, start_box_}, {end_label_, end_slider_, end_box_}}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(rows[std::size_t(r)][std::size_t(c)], r, c);
        }
    }
    // Placeholder range until load_movie sets the movie's frame range.
    for (QSlider* s : {start_slider_, end_slider_}) {
        s->setRange(0, 100);
        s->setTickPosition(QSlider::NoTicks);
    }
    for (QLineEdit* e : {start_box_, end_box_}) {
        // Read-only, because the boxes only mirror the sliders.
        e->setReadOnly(true);
        e->setFixedWidth(60);
    }
    auto* buttons = new QGridLayout;
    const std::array<QPushButton*, 6> order = {quick_button_,  pause_button_,  resume_button_,
                                               slower_button_, common_button_, close_button_};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Two rows of three; for example index 4, common_button_, goes to row 1, column 1.
        buttons->addWidget(order[i], int(i / 3), int(i % 3));
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(ShockwaveFlash1, 0, Qt::AlignHCenter);
    column->addWidget(ProgressBar1);
    column->addLayout(grid);
    column->addWidget(total_label_);
    column->addLayout(buttons);
}

void flash_window::connect_controls() {
    // Each slider writes to its own box and shows the chosen frame in the preview.
    connect(start_slider_, &QSlider::valueChanged, this,
            [this](int v) { slider_moved(start_box_, v); });
    connect(end_slider_, &QSlider::valueChanged, this,
            [this](int v) { slider_moved(end_box_, v); });
    connect(quick_button_, &QPushButton::clicked, this, &flash_window::on_quick_clicked);
    connect(pause_button_, &QPushButton::clicked, this, &flash_window::on_pause_clicked);
    connect(resume_button_, &QPushButton::clicked, this, &flash_window::on_resume_clicked);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
    // "正常录制" and "减速" have no action.
}

void flash_window::apply_language(language l) {
    start_label_->setText(in_language(kCaptureStart, l));
    end_label_->setText(in_language(kCaptureEnd, l));
    total_label_->setText(in_language(kTotal, l));
    common_button_->setText(in_language(kCommon, l));
    quick_button_->setText(in_language(kQuick, l));
    pause_button_->setText(in_language(kCapturePause, l));
    close_button_->setText(in_language(kCaptureClose, l));
    resume_button_->setText(in_language(kResume, l));
}

void flash_window::show_for(const std::filesystem::path& swf) {
    if (isVisible()) {
        // Hiding runs hideEvent, which ends a capture and unloads before the new path is set.
        hide();  // ends a capture of the previous movie
    }
    unload_movie();
    fmov_path_ = swf;
    // On failure the window stays hidden, and load_movie has already told the user why.
    if (!load_movie()) {
        return;
    }
    show();
    raise();
    activateWindow();
}

void flash_window::prepare() {
    // Each showing loads the movie anew.
    if (!has_movie() && !fmov_path_.empty()) {
        load_movie();
    }
}

bool flash_window::load_movie() {
    try {
        // The preview and the capture player each load the file; if either throws, both are
        // unloaded so they never hold different movies.
        ShockwaveFlash1->load(fmov_path_);
        player_.load_movie(fmov_path_);
    } catch (const std::exception& e) {
        unload_movie();
        tell(this, in_language(kCannotOpen, ui_language()) +
                       QString::fromStdString(message_in(e, ui_language())));
        return false;
    }
    player_.stop();
    const int T = ShockwaveFlash1->total_frames();
    for (QSlider* s : {start_slider_, end_slider_}) {
        // Blocking signals keeps setValue(0) from reaching slider_moved and rendering a frame
        // while loading.
        const QSignalBlocker quiet(s);
        // A movie of T frames gives sliders from 0 to T - 1; the max with 0 keeps an empty movie
        // at 0..0.
        s->setRange(0, std::max(T - 1, 0));
        s->setValue(0);
    }
    ProgressBar1->setRange(0, std::max(T - 1, 0));
    ProgressBar1->setValue(0);
    start_box_->setText(QStringLiteral("0"));
    // The end box shows T, for example 120 for a 120-frame movie, while the end slider's top is
    // 119; moving that slider replaces the text with the slider value.
    end_box_->setText(QString::number(T));
    return true;
}

void flash_window::unload_movie() {
    ShockwaveFlash1->unload();
    player_ = swf_player();
}

void flash_window::hideEvent(QHideEvent* event) {
    // Ends the capture first, then drops both movies; prepare reloads on the next showing.
    end_session();
    unload_movie();
    tool_window::hideEvent(event);
}

void flash_window::slider_moved(QLineEdit* box, int frame) {
    box->setText(QString::number(frame));
    if (has_movie()) {
        // Errors from rendering go through guarded instead of escaping the slot.
        guarded(this, [&] { ShockwaveFlash1->show_frame(frame); });
    }
}

void flash_window::on_quick_clicked() {
    // Needs a movie, no capture in progress and an open project.
    if (!has_movie() || capturing() || !host_.ws().has_project()) {
        return;
    }
    end_session();  // a paused capture ends before a new one starts
    const bool ok = guarded(this, [&] {
        session_ =
            std::make_unique<flash_session>(player_, frame_target_for(host_.ws(), &host_.frames()));
        session_->start();
    });
    // The progress bar resets and the timer starts only when creating and starting the session
    // both succeeded.
    if (ok) {
        ProgressBar1->setValue(0);
        // Restarting here delays the first timeline refresh until kTimelineRefreshMs after the
        // capture starts.
        refreshed_.restart();
        capture_timer_.start();
    }
}

void flash_window::on_pause_clicked() {
    // The timer stops before the session pauses, so no tick runs against a pausing session.
    capture_timer_.stop();
    if (session_) {
        guarded(this, [&] { session_->pause(); });
        show_total();
    }
}

void flash_window::on_resume_clicked() {
    // Resumes only a paused session whose project is still open; a missing or running session
    // leaves everything as it is.
    if (session_ && session_->current() == flash_session::state::paused &&
        session_matches_project()) {
        session_->resume();
        capture_timer_.start();
    }
}

void flash_window::on_tick() {
    // With no session, a finished capture or a replaced project, the timer stops here.
    if (!session_ || !session_->capturing() || !session_matches_project()) {
        capture_timer_.stop();
        return;
    }
    // Read before tick runs; the progress bar and preview are set to it only when tick returns
    // true.
    const int reached = session_->next_movie_frame();
    const bool ok = guarded(this, [&] {
        // The channel mode is read from the workspace on every tick, so a change takes effect
        // during a capture.
        session_->set_channel_mode(channel_mode(host_.ws()));
        if (session_->tick()) {
            ProgressBar1->setValue(reached);
            // The preview follows the capture, as the player window does.
            ShockwaveFlash1->show_frame(reached);
        }
    });
    // An error or the end of the capture stops the timer; otherwise the timeline is redrawn at
    // most once per kTimelineRefreshMs.
    if (!ok || !session_->capturing()) {
        capture_timer_.stop();
    } else {
        refresh_timeline_now_and_then();
    }
    // The total label updates on every tick, including the last one.
    show_total();
}

void flash_window::end_session() {
    capture_timer_.stop();
    if (session_) {
        // A session whose project was replaced is dropped without close, so the new project's
        // counters are not touched; session_matches_project has then already reset it.
        if (session_matches_project()) {
            guarded(this, [&] { session_->close(); });
            show_total();
        }
        session_.reset();
    }
}

bool flash_window::session_matches_project() {
    if (!session_) {
        return false;
    }
    const frame_target& was = session_->target();
    // An empty still_open check counts as a match.
    if (!was.still_open || was.still_open()) {
        return true;
    }
    // Another project (or grid) took the place of the one captured into:
    // its counters must not hear of the old capture.
    capture_timer_.stop();
    session_.reset();
    return false;
}

void flash_window::show_total() {
    total_label_->setText(
        QString::fromStdString(total_frames_label(host_.ws().counters().z_TotalFrames)));
}

void flash_window::refresh_timeline_now_and_then() {
    // An elapsed timer that was never started counts as due, so the first call refreshes at once;
    // later calls within 100 ms return without refreshing.
    if (refreshed_.isValid() && refreshed_.elapsed() < kTimelineRefreshMs) {
        return;
    }
    refreshed_.restart();
    update_Frames_redis(host_.ws().counters(), host_.frames());
}

}  // namespace pixora::ui
