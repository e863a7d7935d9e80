/*
 * Binds a video_player to a window of widgets: a preview, a position slider with a time label, a
 * progress bar and six buttons. A load builds a new player at the workspace's grid size, and then
 * show_current and sync_slider copy the player's picture, time and slider scale into the widgets.
 * The slider seeks only for moves the program did not make itself, which FChanging marks. The
 * capture runs inside button1Click, with the marks, capture and close buttons disabled and close
 * events ignored, and it repaints from its progress callback. A hide that does not come from the
 * window system drops the player, so the next showing loads the file again.
 */
#include "ui/sources/video_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "sources/video_capture.h"
#include "ui/common/tool_prompts.h"
#include "ui/common/tool_texts.h"
#include "ui/sources/video_preview.h"

namespace pixora::ui {

namespace {

// Each tr_text holds one caption per language, and in_language picks one of them in
// apply_language.
const tr_text kStart{"开始", "Start", "開始"};
const tr_text kEnd{"结束", "END", "結束"};
const tr_text kStop{"停止", "Stop", "停止"};
const tr_text kCollect{"采集", "Collection", "采集"};
const tr_text kPause{"暂停", "Pause", "暫停"};
const tr_text kClose{"关闭", "Close", "關閉"};
const QString kCaption = QStringLiteral("player_control");
// How often a running capture repaints its progress, picture and slider.
constexpr int kPaintEveryMs = 40;

// Turns an optional time in microseconds into display text through time_text; time_qs(0) is the
// time the empty view shows.
QString time_qs(std::optional<std::int64_t> t_us) {
    return QString::fromStdString(time_text(t_us));
}

}  // namespace

Tffplayer_control::Tffplayer_control(animation_host& host, QWidget* parent)
    : tool_window(parent, kCaption), host_(host) {
    // "关闭" closes; a capture must not be closed under its feet.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // make_controls must come before the connects, because they use the widget pointers it sets.
    make_controls();
    connect(TrackBar1, &QSlider::valueChanged, this, &Tffplayer_control::TrackBar1Change);
    connect(Button6, &QPushButton::clicked, this, &Tffplayer_control::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &Tffplayer_control::Button7Click);
    connect(button1, &QPushButton::clicked, this, &Tffplayer_control::button1Click);
    // Closing goes through QDialog::close, so the capture check in closeEvent applies to "关闭" as
    // it does to any other close.
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    empty_view();
}

Tffplayer_control::~Tffplayer_control() = default;

// Every widget is a child of this window. The preview and the slider get stretch 1, so they take
// the spare room above the progress bar and the button row.
void Tffplayer_control::make_controls() {
    Image1 = new video_preview(this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    lblPTS = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    Button6 = new QPushButton(this);
    Button7 = new QPushButton(this);
    button1 = new QPushButton(this);
    Button4 = new QPushButton(this);
    Button5 = new QPushButton(this);
    Button2 = new QPushButton(this);
    // Pause and stop are never connected and stay disabled.
    Button4->setEnabled(false);
    Button5->setEnabled(false);
    auto* position = new QHBoxLayout;
    position->addWidget(TrackBar1, 1);
    position->addWidget(lblPTS);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button6, Button7, button1, Button4, Button5, Button2}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(Image1, 1);
    column->addLayout(position);
    column->addWidget(ProgressBar1);
    column->addLayout(buttons);
    apply_language(language::cn);
}

// Only the button texts change here. Once a file is loaded, prepare puts the marks' captions with
// their times back over the plain start and end words.
void Tffplayer_control::apply_language(language l) {
    Button6->setText(in_language(kStart, l));
    Button7->setText(in_language(kEnd, l));
    Button5->setText(in_language(kStop, l));
    button1->setText(in_language(kCollect, l));
    Button4->setText(in_language(kPause, l));
    Button2->setText(in_language(kClose, l));
}

// While a capture runs this refuses at once. Only a hidden window is sized (at least 520 by 420)
// and centred on its parent's top-level window, so a visible one keeps its place.
bool Tffplayer_control::show_for(const std::filesystem::path& file) {
    if (capturing_) {
        return false;
    }
    fmov_path_ = file;
    if (!load()) {
        hide();
        return false;
    }
    if (!isVisible()) {
        resize(sizeHint().expandedTo(QSize(520, 420)));
        if (QWidget* p = parentWidget()) {
            move(p->window()->frameGeometry().center() - rect().center());
        }
    }
    show();
    raise();
    activateWindow();
    return true;
}

void Tffplayer_control::prepare() {
    // When the player was dropped, as hideEvent does, but a path is still remembered, the file is
    // loaded again.
    if (!has_file() && !fmov_path_.empty()) {
        load();
    }
    if (has_file()) {
        // After a load the marks read "开始" and "END " with their times.
        Button6->setText(start_caption_);
        Button7->setText(end_caption_);
    }
}

// Every load replaces the earlier player, so its marks and position are lost. empty_view runs
// first, so capture stays disabled while the file decodes.
bool Tffplayer_control::load() {
    const frame_grid grid = frame_grid_of(host_.ws());
    player_ = std::make_unique<video_player>(grid.w(), grid.h(), ui_language());
    empty_view();
    if (!guarded(this, [this] { player_->load(fmov_path_); })) {
        player_.reset();  // nothing half-loaded stays behind
        empty_view();
        return false;
    }
    const std::int64_t duration = player_->duration_us();
    // A duration of zero or less leaves the plain caption as the title.
    setWindowTitle(duration > 0 ? QStringLiteral("File Duration: %1").arg(time_qs(duration))
                                : kCaption);
    // The captions are kept in members so prepare can restore them. After a load the marks read
    // the start at time 0 and the end at the file's duration.
    start_caption_ = QString::fromUtf8("开始") + time_qs(0);
    end_caption_ = QStringLiteral("END ") + time_qs(duration);
    Button6->setText(start_caption_);
    Button7->setText(end_caption_);
    show_current();
    sync_slider();
    ProgressBar1->setValue(0);
    button1->setEnabled(true);
    return true;
}

void Tffplayer_control::empty_view() {
    setWindowTitle(kCaption);
    Image1->clear();
    lblPTS->setText(time_qs(0));
    sync_slider();
    button1->setEnabled(false);
}

void Tffplayer_control::sync_slider() {
    // With no player, a default slider_scale is applied and the slider is disabled.
    const slider_scale s = player_ ? player_->scale() : slider_scale{};
    // The setters below can emit valueChanged. Without FChanging, TrackBar1Change would seek the
    // player to the position it already reports.
    FChanging = true;
    TrackBar1->setRange(0, s.maximum);
    TrackBar1->setTickInterval(s.frequency);
    TrackBar1->setPageStep(s.page_size);
    TrackBar1->setValue(s.position);
    TrackBar1->setEnabled(player_ && player_->slider_enabled());
    FChanging = false;
}

void Tffplayer_control::show_current() {
    if (!player_ || !player_->has_picture()) {
        Image1->clear();
        lblPTS->setText(time_qs(0));
        return;
    }
    lblPTS->setText(time_qs(player_->current_pts()));
    Image1->show_picture(player_->picture());
}

void Tffplayer_control::TrackBar1Change(int position) {
    // Only moves made by the user seek, and only while no capture runs. The picture is repainted
    // even when guarded catches a failed seek.
    if (FChanging || !player_ || capturing_) {
        return;
    }
    guarded(this, [&] { player_->slider_moved(position); });
    show_current();
}

void Tffplayer_control::Button6Click() {
    if (!has_file()) {
        return;
    }
    player_->mark_start();
    // The start mark takes the current picture's time, and that time also becomes the caption.
    start_caption_ = QString::fromUtf8("开始") + time_qs(player_->current_pts());
    Button6->setText(start_caption_);
}

void Tffplayer_control::Button7Click() {
    if (!has_file()) {
        return;
    }
    // The caption shows the new time even when the mark is refused.
    end_caption_ = QStringLiteral("END ") + time_qs(player_->current_pts());
    Button7->setText(end_caption_);
    if (!player_->mark_end()) {
        tell(this, QString::fromLatin1(kEndBeforeStartMessage));
    }
}

void Tffplayer_control::button1Click() {
    // A capture needs a loaded file, no capture already running and an open project in the
    // workspace.
    if (!has_file() || capturing_ || !host_.ws().has_project()) {
        return;
    }
    capturing_ = true;
    for (QPushButton* b : {Button6, Button7, button1, Button2}) {
        b->setEnabled(false);
    }
    // Without a count to expect the bar only shows that work goes on.
    ProgressBar1->setRange(0, expected_video_frames(*player_));
    ProgressBar1->setValue(0);
    paint_clock_.start();
    // capture_video runs to its end inside this call. The window still repaints because
    // capture_progress processes events.
    const bool ok = guarded(this, [this] {
        capture_video(*player_, frame_target_for(host_.ws(), &host_.frames()),
                      [this](int done, int expected) { capture_progress(done, expected); });
    });
    // capturing_ is cleared before close(). Otherwise closeEvent would ignore the close and
    // hideEvent would keep the player.
    capturing_ = false;
    for (QPushButton* b : {Button6, Button7, button1, Button2}) {
        b->setEnabled(true);
    }
    if (ok) {
        close();  // the capture is done; showing the window again reloads the file
        return;
    }
    // The frames stored before the failure stay; the window stays to try again.
    show_current();
    sync_slider();
}

void Tffplayer_control::capture_progress(int done, int expected) {
    if (expected > 0) {
        // Raising the maximum stops the bar from overflowing when more frames arrive than
        // expected. For example, expected 100 and done 103 give a maximum of 103.
        ProgressBar1->setMaximum(std::max(expected, done));
        ProgressBar1->setValue(done);
    }
    // The last promised picture is painted at once; without a promise the
    // clock alone paces the repaints.
    if (paint_clock_.elapsed() < kPaintEveryMs && (expected <= 0 || done < expected)) {
        return;
    }
    paint_clock_.restart();
    show_current();
    sync_slider();
    // Paint without taking input: nothing may start while the capture runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tffplayer_control::resizeEvent(QResizeEvent* event) {
    tool_window::resizeEvent(event);
    // During a capture the scale is left alone, and capture_progress syncs the slider instead.
    if (player_ && !capturing_) {
        player_->rebuild_scale();
        sync_slider();
    }
}

void Tffplayer_control::closeEvent(QCloseEvent* event) {
    if (capturing_) {
        event->ignore();
        return;
    }
    tool_window::closeEvent(event);
}

void Tffplayer_control::hideEvent(QHideEvent* event) {
    // Closed, not minimised with the main window: release the file; the next
    // showing loads it anew.
    if (!capturing_ && !event->spontaneous()) {
        player_.reset();
        empty_view();
    }
    tool_window::hideEvent(event);
}

}  // namespace pixora::ui
