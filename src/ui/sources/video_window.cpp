/*
 * Runs the video file window. load builds a video_player sized to the project's frame grid, loads
 * fmov_path_ into it and fills the captions, preview and slider from it. The slider seeks, the two
 * mark buttons set the range, and button1 stores that range in the open project through
 * capture_video. The capture runs to the end inside button1Click. Its progress callback repaints
 * about every 40 ms while user input is held back, and capturing_ blocks seeking, closing,
 * reloading and rescaling until it ends. FChanging stops slider updates made by the code from
 * seeking.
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

const tr_text kStop{"停止", "Stop", "停止"};
const tr_text kCollect{"采集", "Collection", "採集"};
// Both the window's title while no file with a duration is loaded and the name given to
// tool_window.
const QString kCaption = QStringLiteral("player_control");
// How often a running capture repaints its progress, picture and slider.
constexpr int kPaintEveryMs = 40;

QString time_qs(std::optional<std::int64_t> t_us) {
    return QString::fromStdString(time_text(t_us));
}

}  // namespace

video_window::video_window(animation_host& host, QWidget* parent)
    : tool_window(parent, kCaption), host_(host) {
    // "关闭" closes; a capture must not be closed under its feet.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    make_controls();
    connect(slider_, &QSlider::valueChanged, this, &video_window::on_slider_moved);
    connect(start_button_, &QPushButton::clicked, this, &video_window::on_start_mark_clicked);
    connect(end_button_, &QPushButton::clicked, this, &video_window::on_end_mark_clicked);
    connect(button1, &QPushButton::clicked, this, &video_window::button1Click);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
    // Starts with no player, so the slider and "采集" are disabled until a load succeeds.
    empty_view();
}

video_window::~video_window() = default;

void video_window::make_controls() {
    preview_ = new video_preview(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setTickPosition(QSlider::TicksBelow);
    lblPTS = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    start_button_ = new QPushButton(this);
    end_button_ = new QPushButton(this);
    button1 = new QPushButton(this);
    pause_button_ = new QPushButton(this);
    stop_button_ = new QPushButton(this);
    close_button_ = new QPushButton(this);
    pause_button_->setEnabled(false);
    stop_button_->setEnabled(false);
    auto* position = new QHBoxLayout;
    position->addWidget(slider_, 1);
    position->addWidget(lblPTS);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {start_button_, end_button_, button1, pause_button_, stop_button_, close_button_}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(preview_, 1);
    column->addLayout(position);
    column->addWidget(ProgressBar1);
    column->addLayout(buttons);
    // Gives the buttons text before any language is applied from outside.
    apply_language(language::cn);
}

void video_window::apply_language(language l) {
    start_button_->setText(in_language(kCaptureStart, l));
    end_button_->setText(in_language(kCaptureEnd, l));
    stop_button_->setText(in_language(kStop, l));
    button1->setText(in_language(kCollect, l));
    pause_button_->setText(in_language(kCapturePause, l));
    close_button_->setText(in_language(kCaptureClose, l));
}

bool video_window::show_for(const std::filesystem::path& file) {
    // A running capture keeps its file: no other file can be loaded under it.
    if (capturing_) {
        return false;
    }
    fmov_path_ = file;
    if (!load()) {
        hide();
        return false;
    }
    // Only the first showing is sized, to at least 520x420, and centred on the main window. A
    // window that is already visible keeps its place and size.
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

void video_window::prepare() {
    // hideEvent drops the player, so showing the window again reloads the remembered path here.
    if (!has_file() && !fmov_path_.empty()) {
        load();
    }
    if (has_file()) {
        // After a load the marks read "开始" and "END " with their times.
        start_button_->setText(start_caption_);
        end_button_->setText(end_caption_);
    }
}

bool video_window::load() {
    const frame_grid grid = frame_grid_of(host_.ws());
    // A fresh player on each load, sized to the current project's grid. Earlier marks and
    // positions go with the old one.
    player_ = std::make_unique<video_player>(grid.w(), grid.h(), ui_language());
    empty_view();
    if (!guarded(this, [this] { player_->load(fmov_path_); })) {
        player_.reset();  // nothing half-loaded stays behind
        empty_view();
        return false;
    }
    const std::int64_t duration = player_->duration_us();
    // A duration of 0 or less leaves the plain caption as the title.
    setWindowTitle(duration > 0 ? QStringLiteral("File Duration: %1").arg(time_qs(duration))
                                : kCaption);
    start_caption_ = QString::fromUtf8("开始") + time_qs(0);
    end_caption_ = QStringLiteral("END ") + time_qs(duration);
    start_button_->setText(start_caption_);
    end_button_->setText(end_caption_);
    show_current();
    sync_slider();
    ProgressBar1->setValue(0);
    button1->setEnabled(true);
    return true;
}

void video_window::empty_view() {
    setWindowTitle(kCaption);
    preview_->clear();
    lblPTS->setText(time_qs(0));
    sync_slider();
    button1->setEnabled(false);
}

// FChanging is set around these updates because setRange and setValue can fire valueChanged.
// on_slider_moved ignores that signal, so the code's own updates never seek. With no player, the
// default scale is used and the slider is disabled.
void video_window::sync_slider() {
    const slider_scale s = player_ ? player_->scale() : slider_scale{};
    FChanging = true;
    slider_->setRange(0, s.maximum);
    slider_->setTickInterval(s.frequency);
    slider_->setPageStep(s.page_size);
    slider_->setValue(s.position);
    slider_->setEnabled(player_ && player_->slider_enabled());
    FChanging = false;
}

void video_window::show_current() {
    // With no player or no decoded picture yet, the preview is emptied and the time reads 0.
    if (!player_ || !player_->has_picture()) {
        preview_->clear();
        lblPTS->setText(time_qs(0));
        return;
    }
    lblPTS->setText(time_qs(player_->current_pts()));
    preview_->show_picture(player_->picture());
}

void video_window::on_slider_moved(int position) {
    // Ignored during a capture, which moves the position itself.
    if (FChanging || !player_ || capturing_) {
        return;
    }
    guarded(this, [&] { player_->slider_moved(position); });
    show_current();
}

void video_window::on_start_mark_clicked() {
    if (!has_file()) {
        return;
    }
    player_->mark_start();
    // The caption takes the time of the picture on show when the mark is set.
    start_caption_ = QString::fromUtf8("开始") + time_qs(player_->current_pts());
    start_button_->setText(start_caption_);
}

void video_window::on_end_mark_clicked() {
    if (!has_file()) {
        return;
    }
    // The caption shows the new time even when the mark is refused.
    end_caption_ = QStringLiteral("END ") + time_qs(player_->current_pts());
    end_button_->setText(end_caption_);
    if (!player_->mark_end()) {
        // The refused end mark is reported, but the new time stays on the caption.
        tell(this, QString::fromLatin1(kEndBeforeStartMessage));
    }
}

void video_window::button1Click() {
    // Needs a loaded file, no capture already running, and an open project to receive the frames.
    if (!has_file() || capturing_ || !host_.ws().has_project()) {
        return;
    }
    capturing_ = true;
    for (QPushButton* b : {start_button_, end_button_, button1, close_button_}) {
        b->setEnabled(false);
    }
    // Without a count to expect the bar only shows that work goes on.
    ProgressBar1->setRange(0, expected_video_frames(*player_));
    ProgressBar1->setValue(0);
    paint_clock_.start();
    // capture_video returns only when the range is stored or it fails. Until then the window
    // updates only through capture_progress.
    const bool ok = guarded(this, [this] {
        capture_video(*player_, frame_target_for(host_.ws(), &host_.frames()),
                      [this](int done, int expected) { capture_progress(done, expected); });
    });
    // Reset whether or not the capture succeeded, so the buttons, slider and close are usable
    // again.
    capturing_ = false;
    for (QPushButton* b : {start_button_, end_button_, button1, close_button_}) {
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

void video_window::capture_progress(int done, int expected) {
    if (expected > 0) {
        // The maximum grows with done, so the bar never overflows. For example, with 100 expected
        // and 103 done, the bar becomes 103 of 103.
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

void video_window::resizeEvent(QResizeEvent* event) {
    tool_window::resizeEvent(event);
    // During a capture the scale is left as it is; the progress callback keeps the slider in step.
    if (player_ && !capturing_) {
        player_->rebuild_scale();
        sync_slider();
    }
}

void video_window::closeEvent(QCloseEvent* event) {
    if (capturing_) {
        // Refuses to close while capture_video is still running on the stack below.
        event->ignore();
        return;
    }
    tool_window::closeEvent(event);
}

void video_window::hideEvent(QHideEvent* event) {
    // Closed, not minimised with the main window: release the file; the next
    // showing loads it anew.
    if (!capturing_ && !event->spontaneous()) {
        player_.reset();
        empty_view();
    }
    tool_window::hideEvent(event);
}

}  // namespace pixora::ui
