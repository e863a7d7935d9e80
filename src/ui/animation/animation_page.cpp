/*
 * Builds the animation page as a column of timeline and preview, adds the tool windows its tool
 * bar opens, and drives playback with a timer. Each tick asks the preview for the next frame and
 * moves the timeline slider there. Slider and layer changes on the timeline reach the preview as
 * the frame to show. Source actions and undo stop playback first, and undo also ends every
 * capture. connect_animation_toolbar binds each tool bar button it finds to one page action.
 */
#include "ui/animation/animation_page.h"

#include <QAbstractButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "editing/animation_frames.h"
#include "ui/common/window_placement.h"

namespace pixora::ui {

animation_page::animation_page(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    timeline_ = new timeline_panel(ws_, this);
    preview_ = new preview_panel(ws_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(timeline_);
    // The preview alone has stretch factor 1, so it takes all spare height while the timeline
    // keeps its own size.
    column->addWidget(preview_, 1);
    delete_dialog_ = new delete_frames_dialog(*this, this);
    multiply_dialog_ = new multiply_frames_dialog(*this, this);
    effect_window_ = new colour_effect_window(*this, this);
    text_window_ = new text_source_window(*this, this);
    import_window_ = new show_import_window(*this, this);
    play_timer_.setInterval(animation_preview::kTickMs);
    connect(&play_timer_, &QTimer::timeout, this, &animation_page::on_tick);
    connect(timeline_, &timeline_panel::frame_changed, this,
            [this](qint64 frame) { preview_->slider_changed(frame); });
    // A layer change leaves the slider where it is but redraws the preview at the current frame.
    connect(timeline_, &timeline_panel::layers_changed, this,
            [this] { preview_->slider_changed(timeline_->d_frames()); });
    connect(timeline_->play_button(), &QToolButton::clicked, this, &animation_page::play);
    connect(timeline_->stop_button(), &QToolButton::clicked, this, [this] {
        play_timer_.stop();
        preview_->stop();
    });
    connect(preview_, &preview_panel::status_changed, this, &animation_page::status_changed);
    connect(preview_, &preview_panel::cancelled, this, &animation_page::cancelled);
    // Called last, once the timeline and preview it resets exist.
    project_changed();
}

animation_page::~animation_page() {
    play_timer_.stop();
}

void animation_page::project_changed() {
    stop_playback();
    timeline_->reset();
    preview_->show_all();
}

void animation_page::play() {
    play_timer_.start();
    preview_->play();
}

void animation_page::stop_playback() {
    // Either flag counts as playing, so the preview is still told to stop after on_tick has
    // already stopped the timer; with neither set, preview_->stop is skipped.
    const bool was_playing = play_timer_.isActive() || preview_->playing();
    play_timer_.stop();
    if (was_playing) {
        preview_->stop();
    }
}

void animation_page::end_captures() {
    // findChildren searches recursively, so every tool_window under the page, at any depth and
    // visible or not, is asked to end its capture.
    for (tool_window* w : findChildren<tool_window*>()) {
        w->end_capture();
    }
}

void animation_page::stop_sources() {
    for (tool_window* w : findChildren<tool_window*>()) {
        if (w->isVisible()) {
            w->close();
        }
    }
}

void animation_page::on_tick() {
    const std::optional<std::int64_t> next = preview_->tick();
    // An empty result means the step failed; the slider then stays on the last frame shown.
    if (!next) {
        play_timer_.stop();  // the failure was reported; playback is off
        return;
    }
    timeline_->set_slider_value(*next);
}

void animation_page::ready_for_source() {
    stop_playback();
    timeline_->slider_to_end();
}

void animation_page::show_window(QWidget* w) {
    // raise and activateWindow bring an already open window to the front and give it focus, which
    // show alone does not do.
    w->show();
    w->raise();
    w->activateWindow();
}

void animation_page::on_show_all_clicked() {
    // recentre_design may be unset; the preview and timeline are redrawn either way.
    if (recentre_design) {
        recentre_design();
    }
    preview_->show_all();
    timeline_->redraw();
}

void animation_page::on_delete_clicked() {
    show_window(delete_dialog_);
}

void animation_page::on_multiply_clicked() {
    show_window(multiply_dialog_);
}

void animation_page::on_undo_clicked() {
    stop_playback();
    end_captures();
    bool undone = false;
    // undone becomes true only if the lambda runs to its end and the undo reports success; any
    // other outcome leads to the message.
    guarded(this, [&] { undone = undo_frame_range_edit(ws_, frames()); });
    if (!undone) {
        tell(this, QString::fromStdString(nothing_to_undo_message(ws_.ui_language())));
        return;
    }
    // The timeline was refreshed through frames(); only the preview still needs the current frame.
    preview_->slider_changed(timeline_->d_frames());
}

void animation_page::on_video_clicked() {
    const QString file =
        current_prompts().open_file(this, QStringLiteral("Open"), qt_filter(kMediaFilter));
    // With no file chosen nothing opens and playback is left as it was.
    if (!file.isEmpty()) {
        open_media(to_path(file));
    }
}

void animation_page::on_screen_clicked() {
    ready_for_source();
    if (open_screen) {
        open_screen();
    }
}

void animation_page::on_effect_clicked() {
    ready_for_source();
    // Beside the preview, which shows what each move makes.
    if (QScreen* screen = preview_->screen()) {
        // The preview's rectangle in screen coordinates, because the window is placed on the
        // screen.
        const QRect preview(preview_->mapToGlobal(QPoint(0, 0)), preview_->size());
        QWidget* window = effect_window_;  // its own move() is a move key
        // Before its first showing the window is not yet the size its layout asks for.
        const QSize size = window->size().expandedTo(window->minimumSizeHint());
        // The screen's available area is passed along with the window's size.
        window->move(beside(preview, size, screen->availableGeometry()));
    }
    show_window(effect_window_);
}

void animation_page::on_text_clicked() {
    ready_for_source();
    timeline_->clear_ruler_lower_band();
    show_window(text_window_);
}

void animation_page::open_media(const std::filesystem::path& file) {
    ready_for_source();
    fmov_path_ = file;
    switch (source_for(file)) {
        case media_source::flash:
            // An unset callback means that choice only stops playback and moves the slider.
            if (open_flash) {
                open_flash(fmov_path_);
            }
            break;
        case media_source::show_import:
            import_window_->show_for(fmov_path_);
            break;
        case media_source::video:
            if (open_video) {
                open_video(fmov_path_);
            }
            break;
    }
}

void connect_animation_toolbar(animation_page& page, const button_lookup& button) {
    // "复制", "剪切", "粘贴" and "区域" have no action on frames.
    const std::pair<tool_button, void (animation_page::*)()> actions[] = {
        {tool_button::show_all, &animation_page::on_show_all_clicked},
        {tool_button::delete_frames, &animation_page::on_delete_clicked},
        {tool_button::multiply_frames, &animation_page::on_multiply_clicked},
        {tool_button::undo_frames, &animation_page::on_undo_clicked},
        {tool_button::video, &animation_page::on_video_clicked},
        {tool_button::screen, &animation_page::on_screen_clicked},
        {tool_button::effect, &animation_page::on_effect_clicked},
        {tool_button::text, &animation_page::on_text_clicked},
    };
    for (const auto& [id, action] : actions) {
        // Buttons the lookup does not return are skipped.
        if (QAbstractButton* b = button(id)) {
            QObject::connect(b, &QAbstractButton::clicked, &page, action);
            b->setEnabled(true);
        }
    }
}

}  // namespace pixora::ui
