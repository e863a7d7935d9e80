/*
 * Implements the Flash dialog: it builds the controls, loads one SWF into both the preview and the
 * off-screen player, and turns button presses into the life of a flash_session. Button1 creates
 * and starts a session that writes into the project's frame target. The 1 ms Timer1 then drives
 * on_tick, which advances one movie frame, moves the progress bar and the preview, and refreshes
 * the timeline at most every 100 ms. Pause stops the timer but keeps the session for resume, while
 * closing or hiding ends it and unloads the movie. Before each step, session_matches_project drops
 * a session whose project has been replaced.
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

// Captions per language; apply_language picks one entry of each table for the chosen language.
const tr_text kStart{"开始", "Start", "開始"};
const tr_text kEnd{"结束", "END", "結束"};
const tr_text kTotal{"总节拍", "Total ", "總拍數"};
const tr_text kCommon{"正常录制", "Common", "正常錄制"};
const tr_text kQuick{"快速录制", "Quick", "快速錄制"};
const tr_text kPause{"暂停", "Pause", "暫停"};
const tr_text kClose{"关闭", "Close", "關閉"};
// Only the English table renames the resume button; the others keep its
// designed caption.
const tr_text kResume{"加速", "Stop", "加速"};
const tr_text kCannotOpen{"无法打开这个 Flash 文件：\n", "This Flash movie cannot be opened:\n",
                          "無法打開這個 Flash 文件：\n"};
// The timeline is redrawn at most this often while frames arrive every
// millisecond or so, and once more when the capture stops.
constexpr int kTimelineRefreshMs = 100;

}  // namespace

TFlash_Class::TFlash_Class(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("Flash")), host_(host) {
    make_controls();
    connect_controls();
    // Each timeout captures at most one movie frame, so the capture runs as fast as the event loop
    // allows.
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &TFlash_Class::on_tick);
}

TFlash_Class::~TFlash_Class() {
    Timer1.stop();
    // The timer is stopped before the session is destroyed, so no tick can reach a session that is
    // being torn down.
    session_.reset();  // joins the writer
}

void TFlash_Class::make_controls() {
    ShockwaveFlash1 = new flash_preview(this);
    ProgressBar1 = new QProgressBar(this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar2 = new QSlider(Qt::Horizontal, this);
    Edit2 = new QLineEdit(this);
    Edit1 = new QLineEdit(this);
    // Initial Chinese captions; apply_language replaces them, and Label3 keeps its blank padding
    // until show_total writes the count.
    Label1 = new QLabel(in_language(kStart, language::cn), this);
    Label2 = new QLabel(in_language(kEnd, language::cn), this);
    Label3 = new QLabel(QString::fromUtf8("总节拍：           "), this);
    Button1 = new QPushButton(QString::fromUtf8("快速添加"), this);
    Button2 = new QPushButton(QString::fromUtf8("暂停"), this);
    Button3 = new QPushButton(QString::fromUtf8("正常录制"), this);
    Button4 = new QPushButton(QString::fromUtf8("关闭"), this);
    Button5 = new QPushButton(QString::fromUtf8("加速"), this);
    Button6 = new QPushButton(QString::fromUtf8("减速"), this);
    auto* grid = new QGridLayout;
    // Two grid rows: the start label, slider and box above the end label, slider and box.
    const std::array<std::array<QWidget*, 3>, 2> rows = {
        {{Label1, TrackBar1, Edit2}, {Label2, TrackBar2, Edit1}}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(rows[std::size_t(r)][std::size_t(c)], r, c);
        }
    }
    for (QSlider* s : {TrackBar1, TrackBar2}) {
        // A placeholder range until load_movie sets it from the movie's frame count.
        s->setRange(0, 100);
        s->setTickPosition(QSlider::NoTicks);
    }
    for (QLineEdit* e : {Edit2, Edit1}) {
        e->setReadOnly(true);
        e->setFixedWidth(60);
    }
    auto* buttons = new QGridLayout;
    const std::array<QPushButton*, 6> order = {Button1, Button2, Button5,
                                               Button6, Button3, Button4};
    // Index i goes to row i / 3 and column i % 3, giving Button1, Button2, Button5 on the first
    // row and Button6, Button3, Button4 on the second; for example, i = 4 puts Button3 at row 1,
    // column 1.
    for (std::size_t i = 0; i < order.size(); ++i) {
        buttons->addWidget(order[i], int(i / 3), int(i % 3));
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(ShockwaveFlash1, 0, Qt::AlignHCenter);
    column->addWidget(ProgressBar1);
    column->addLayout(grid);
    column->addWidget(Label3);
    column->addLayout(buttons);
}

void TFlash_Class::connect_controls() {
    // Each slider writes into its own box: TrackBar1 into Edit2 and TrackBar2 into Edit1.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { slider_moved(Edit2, v); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this](int v) { slider_moved(Edit1, v); });
    connect(Button1, &QPushButton::clicked, this, &TFlash_Class::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFlash_Class::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &TFlash_Class::Button5Click);
    // close hides the dialog, and hideEvent then ends any capture and unloads the movie.
    connect(Button4, &QPushButton::clicked, this, &QDialog::close);
    // "正常录制" and "减速" have no action.
}

void TFlash_Class::apply_language(language l) {
    Label1->setText(in_language(kStart, l));
    Label2->setText(in_language(kEnd, l));
    Label3->setText(in_language(kTotal, l));
    Button3->setText(in_language(kCommon, l));
    Button1->setText(in_language(kQuick, l));
    Button2->setText(in_language(kPause, l));
    Button4->setText(in_language(kClose, l));
    Button5->setText(in_language(kResume, l));
}

void TFlash_Class::show_for(const std::filesystem::path& swf) {
    // Hiding first lets hideEvent end the old capture while the old movie is still loaded.
    // unload_movie runs either way, so the new path always loads into an empty player; on failure
    // fmov_path_ keeps the new path.
    if (isVisible()) {
        hide();  // ends a capture of the previous movie
    }
    unload_movie();
    fmov_path_ = swf;
    if (!load_movie()) {
        return;
    }
    show();
    raise();
    activateWindow();
}

void TFlash_Class::prepare() {
    // Each showing loads the movie anew.
    if (!has_movie() && !fmov_path_.empty()) {
        load_movie();
    }
}

bool TFlash_Class::load_movie() {
    try {
        // The preview and the player both load the file, and an exception from either unloads
        // both, so neither keeps a half-loaded movie.
        ShockwaveFlash1->load(fmov_path_);
        player_.load_movie(fmov_path_);
    } catch (const std::exception& e) {
        unload_movie();
        tell(this, in_language(kCannotOpen, ui_language()) + QString::fromUtf8(e.what()));
        return false;
    }
    player_.stop();
    const int T = ShockwaveFlash1->total_frames();
    for (QSlider* s : {TrackBar1, TrackBar2}) {
        const QSignalBlocker quiet(s);
        // Sliders span frame indices 0..T-1, while Edit1 shows the count T: for 120 frames the
        // maximum is 119 and the box reads 120. With T = 0 the range is 0..0. The blockers keep
        // slider_moved from drawing while the values reset.
        s->setRange(0, std::max(T - 1, 0));
        s->setValue(0);
    }
    ProgressBar1->setRange(0, std::max(T - 1, 0));
    ProgressBar1->setValue(0);
    Edit2->setText(QStringLiteral("0"));
    Edit1->setText(QString::number(T));
    return true;
}

void TFlash_Class::unload_movie() {
    ShockwaveFlash1->unload();
    // Assigning a default-constructed player discards the loaded movie.
    player_ = swf_player();
}

void TFlash_Class::hideEvent(QHideEvent* event) {
    // The session is ended first, while the movie and the project's counters are still in place,
    // and only then is the movie unloaded.
    end_session();
    unload_movie();
    tool_window::hideEvent(event);
}

void TFlash_Class::slider_moved(QLineEdit* box, int frame) {
    box->setText(QString::number(frame));
    if (has_movie()) {
        // An exception from drawing a frame is shown as a message box and the slider stays where
        // it is.
        guarded(this, [&] { ShockwaveFlash1->show_frame(frame); });
    }
}

void TFlash_Class::Button1Click() {
    // Ignored without a movie, while the timer runs, or without an open project. A paused capture
    // has its timer stopped, so it passes this check and is ended below.
    if (!has_movie() || capturing() || !host_.ws().has_project()) {
        return;
    }
    end_session();  // a paused capture ends before a new one starts
    const bool ok = guarded(this, [&] {
        session_ =
            std::make_unique<flash_session>(player_, frame_target_for(host_.ws(), &host_.frames()));
        session_->start();
    });
    // If construction or start throws, the message has already been shown and the timer stays off.
    if (ok) {
        ProgressBar1->setValue(0);
        // Restarted so that the first timeline refresh comes about 100 ms into the capture.
        refreshed_.restart();
        Timer1.start();
    }
}

void TFlash_Class::Button2Click() {
    // The timer stops before the pause, so no tick runs in between; the session is kept so that
    // Button5 can resume it.
    Timer1.stop();
    if (session_) {
        guarded(this, [&] { session_->pause(); });
        show_total();
    }
}

void TFlash_Class::Button5Click() {
    // Resumes only a paused session that still belongs to the open project; the check itself drops
    // a session that does not.
    if (session_ && session_->current() == flash_session::state::paused &&
        session_matches_project()) {
        session_->resume();
        Timer1.start();
    }
}

void TFlash_Class::on_tick() {
    // The timer stops itself once the session is gone, has finished, or no longer matches the
    // project.
    if (!session_ || !session_->capturing() || !session_matches_project()) {
        Timer1.stop();
        return;
    }
    // Read before tick(), so reached is the movie frame this tick captures; the progress bar and
    // the preview move only when tick() reports a captured frame.
    const int reached = session_->next_movie_frame();
    const bool ok = guarded(this, [&] {
        // Re-read on every tick, so a change of channel mode takes effect in the middle of a
        // capture.
        session_->set_channel_mode(channel_mode(host_.ws()));
        if (session_->tick()) {
            ProgressBar1->setValue(reached);
            // The preview follows the capture, as the player window does.
            ShockwaveFlash1->show_frame(reached);
        }
    });
    // An exception or the end of the movie stops the timer; only a capture that is still running
    // refreshes the timeline.
    if (!ok || !session_->capturing()) {
        Timer1.stop();
    } else {
        refresh_timeline_now_and_then();
    }
    show_total();
}

void TFlash_Class::end_session() {
    Timer1.stop();
    if (session_) {
        // A session whose project was replaced has already been reset inside
        // session_matches_project and is not closed into the new project.
        if (session_matches_project()) {
            guarded(this, [&] { session_->close(); });
            show_total();
        }
        session_.reset();
    }
}

bool TFlash_Class::session_matches_project() {
    if (!session_) {
        return false;
    }
    const frame_target& was = session_->target();
    // A target without a still_open check is always treated as matching.
    if (!was.still_open || was.still_open()) {
        return true;
    }
    // Another project (or grid) took the place of the one captured into:
    // its counters must not hear of the old capture.
    Timer1.stop();
    session_.reset();
    return false;
}

void TFlash_Class::show_total() {
    // The label shows the project's frame counter, so it includes the frames this capture has
    // already counted.
    Label3->setText(
        QString::fromStdString(total_frames_label(host_.ws().counters().z_TotalFrames)));
}

void TFlash_Class::refresh_timeline_now_and_then() {
    // A timer that has never been started lets the refresh through. Otherwise, with ticks about 1
    // ms apart, the timeline is updated roughly every 100th tick.
    if (refreshed_.isValid() && refreshed_.elapsed() < kTimelineRefreshMs) {
        return;
    }
    refreshed_.restart();
    update_Frames_redis(host_.ws().counters(), host_.frames());
}

}  // namespace pixora::ui
