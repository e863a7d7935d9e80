/*
 * Builds the animation page from a timeline above a preview, and owns the source and range windows
 * it opens. The timeline's slider holds the shared frame position: moving it emits frame_changed,
 * which redraws the preview. During playback, Timer1 asks the preview for the next frame and moves
 * the slider there. Before a source window opens, playback stops and the slider goes to its end,
 * and undo also ends captures in every tool window child. connect_animation_toolbar binds toolbar
 * buttons, found by object name, to the page's click slots.
 */
#include "ui/animation/animation_page.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editing/animation_frames.h"

namespace pixora::ui {

anim_page::anim_page(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    timeline_ = new anim_timeline(ws_, this);
    preview_ = new anim_preview(ws_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(timeline_);
    column->addWidget(preview_, 1);
    // Each window is created once here with the page as host and parent, so later clicks only show
    // the existing one.
    form7_ = new TForm7(*this, this);
    form11_ = new TForm11(*this, this);
    form12_ = new TForm12(*this, this);
    form4_ = new TForm4(*this, this);
    form13_ = new TForm13(*this, this);
    Timer1.setInterval(animation_preview::kTickMs);
    connect(&Timer1, &QTimer::timeout, this, &anim_page::Timer1Timer);
    connect(timeline_, &anim_timeline::frame_changed, this,
            [this](qint64 frame) { preview_->slider_changed(frame); });
    connect(timeline_, &anim_timeline::layers_changed, this,
            [this] { preview_->slider_changed(timeline_->d_frames()); });
    connect(timeline_->play_button(), &QToolButton::clicked, this, &anim_page::play);
    connect(timeline_->stop_button(), &QToolButton::clicked, this, [this] {
        Timer1.stop();
        preview_->stop();
    });
    connect(preview_, &anim_preview::status_changed, this, &anim_page::status_changed);
    connect(preview_, &anim_preview::cancelled, this, &anim_page::cancelled);
    // Runs once at the end so the timeline and preview start in step with the current project.
    project_changed();
}

anim_page::~anim_page() {
    // Stops the timer before the page's members and children are torn down.
    Timer1.stop();
}

void anim_page::project_changed() {
    stop_playback();
    timeline_->reset();
    preview_->show_all();
}

void anim_page::play() {
    Timer1.start();
    preview_->play();
}

void anim_page::stop_playback() {
    // Either the timer or the preview running counts as playing; stop is sent to the preview only
    // then, so an idle preview is left untouched.
    const bool was_playing = Timer1.isActive() || preview_->playing();
    Timer1.stop();
    if (was_playing) {
        preview_->stop();
    }
}

void anim_page::end_captures() {
    // Every tool_window child, visible or not, is asked to end its capture.
    for (tool_window* w : findChildren<tool_window*>()) {
        w->end_capture();
    }
}

void anim_page::stop_sources() {
    for (tool_window* w : findChildren<tool_window*>()) {
        // Only visible windows are closed, so hidden ones get no second close.
        if (w->isVisible()) {
            w->close();
        }
    }
}

void anim_page::Timer1Timer() {
    const std::optional<std::int64_t> next = preview_->tick();
    if (!next) {
        Timer1.stop();  // the failure was reported; playback is off
        return;
    }
    // Moving the slider emits frame_changed, which has the preview draw that frame.
    timeline_->set_slider_value(*next);
}

void anim_page::ready_for_source() {
    stop_playback();
    // Puts the slider on its highest value before a source window opens.
    timeline_->slider_to_end();
}

void anim_page::show_window(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void anim_page::btn1Click() {
    // recentre_design is an optional callback; without one, the button only refreshes the preview
    // and the timeline.
    if (recentre_design) {
        recentre_design();
    }
    preview_->show_all();
    timeline_->redraw();
}

void anim_page::btn12Click() {
    show_window(form7_);
}

void anim_page::SpeedButton12Click() {
    show_window(form11_);
}

void anim_page::undo_frames_click() {
    stop_playback();
    // Playback and all captures stop before the undo changes the frame file.
    end_captures();
    bool undone = false;
    guarded(this, [&] { undone = undo_frame_range_edit(ws_, frames()); });
    // undone stays false both when there is nothing to undo and when the undo fails, so either
    // case shows the nothing-to-undo message and skips the redraw.
    if (!undone) {
        tell(this, QString::fromStdString(nothing_to_undo_message(ws_.ui_language())));
        return;
    }
    preview_->slider_changed(timeline_->d_frames());
}

void anim_page::btn7Click() {
    const QString file =
        current_prompts().open_file(this, QStringLiteral("Open"), qt_filter(kMediaFilter));
    // Nothing happens when no file name comes back.
    if (!file.isEmpty()) {
        open_media(to_path(file));
    }
}

void anim_page::btn8Click() {
    ready_for_source();
    if (open_screen) {
        open_screen();
    }
}

void anim_page::btn9Click() {
    ready_for_source();
    show_window(form12_);
}

void anim_page::btn10Click() {
    ready_for_source();
    // The ruler's lower band is cleared before the text window opens.
    timeline_->clear_ruler_lower_band();
    show_window(form4_);
}

void anim_page::open_media(const std::filesystem::path& file) {
    ready_for_source();
    fmov_path_ = file;
    // source_for picks the handler from the file: flash and video go through optional callbacks
    // that may be unset, while show imports open form13_ with the stored path.
    switch (source_for(file)) {
        case media_source::flash:
            if (open_flash) {
                open_flash(fmov_path_);
            }
            break;
        case media_source::show_import:
            form13_->show_for(fmov_path_);
            break;
        case media_source::video:
            if (open_video) {
                open_video(fmov_path_);
            }
            break;
    }
}

void connect_animation_toolbar(anim_page& page, const button_lookup& button) {
    // "复制", "剪切", "粘贴" and "区域" have no action on frames.
    const std::pair<const char*, void (anim_page::*)()> actions[] = {
        {"btn1", &anim_page::btn1Click},
        {"btn12", &anim_page::btn12Click},
        {"SpeedButton12", &anim_page::SpeedButton12Click},
        {"frames_undo_button", &anim_page::undo_frames_click},
        {"btn7", &anim_page::btn7Click},
        {"btn8", &anim_page::btn8Click},
        {"btn9", &anim_page::btn9Click},
        {"btn10", &anim_page::btn10Click},
    };
    // Names with no matching button are skipped; each button found is connected and enabled, while
    // toolbar buttons not listed keep their own state.
    for (const auto& [name, action] : actions) {
        if (QAbstractButton* b = button(name)) {
            QObject::connect(b, &QAbstractButton::clicked, &page, action);
            b->setEnabled(true);
        }
    }
}

}  // namespace pixora::ui
