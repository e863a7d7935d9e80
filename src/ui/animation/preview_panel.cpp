/*
 * Wraps an animation_preview core in a widget. The core draws into the view of a follow_widget
 * bitmap_widget, and the panel forwards slider, playback and pointer calls to it. Most calls go
 * through run, which catches and reports failures via guarded and then repaints the picture
 * whether or not the call succeeded. The core's cancel callback becomes the cancelled signal, and
 * a change in status text after a pointer move becomes status_changed.
 */
#include "ui/animation/preview_panel.h"
#include "ui/common/mouse_buttons.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pixora::ui {

namespace {}  // namespace

preview_panel::preview_panel(workspace& ws, QWidget* parent) : QWidget(parent), core_(ws) {
    picture_ = new bitmap_widget(QSize(kInitialWidth, kInitialHeight),
                                 bitmap_widget::sizing::follow_widget, Qt::black, this);
    picture_->setMouseTracking(true);
    picture_->setCursor(Qt::CrossCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    // The core must have a surface before any drawing.
    core_.set_surface(picture_->view());
    core_.on_cancel([this] { emit cancelled(); });
    picture_->on_resized = [this] {
        // A resize remakes the bitmap blank, so the old view is no longer valid and the core must
        // get the new one.
        core_.set_surface(picture_->view());
        // Draws the current frame again onto the freshly blanked picture.
        run([this] { core_.slider_changed(core_.current_frame()); });
    };
    picture_->on_press = [this](QMouseEvent* e) { on_pressed(e); };
    picture_->on_move = [this](QMouseEvent* e) { on_moved(e); };
    picture_->on_release = [this](QMouseEvent* e) { on_released(e); };
    picture_->on_wheel = [this](QWheelEvent* e) { on_wheel(e); };
}

bool preview_panel::run(const std::function<void()>& work) {
    const bool ok = guarded(this, work);
    picture_->update();
    return ok;
}

void preview_panel::slider_changed(std::int64_t frame) {
    run([&] { core_.slider_changed(frame); });
}

void preview_panel::play() {
    run([this] { core_.play(); });
}

void preview_panel::stop() {
    run([this] { core_.stop(); });
}

std::optional<std::int64_t> preview_panel::tick() {
    std::int64_t next = 0;
    // next is only meaningful when run succeeded; a failure gives nullopt, so the caller sees no
    // next slider value.
    if (!run([&] { next = core_.tick(); })) {
        return std::nullopt;
    }
    return next;
}

void preview_panel::preview_lamps() {
    run([this] { core_.preview_lamps(); });
}

void preview_panel::preview_cells(std::span<const std::uint8_t> cells) {
    // This call is not wrapped in run: an exception reaches the caller, and the repaint below is
    // then skipped.
    core_.preview_cells(cells);
    picture_->update();
}

void preview_panel::show_all() {
    run([this] { core_.show_all(); });
}

void preview_panel::on_pressed(QMouseEvent* event) {
    // Buttons that button_of does not map give no value and are ignored.
    if (const auto b = button_of(event->button())) {
        run([&] { core_.press(*b, pixel_of(event->position())); });
    }
}

void preview_panel::on_moved(QMouseEvent* event) {
    // The text is saved before the move so that status_changed is emitted only when the move
    // actually changed it.
    const std::string before = core_.status_text();
    run([&] { core_.move(pixel_of(event->position())); });
    if (core_.status_text() != before) {
        emit status_changed(status_text());
    }
}

void preview_panel::on_released(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        run([&] { core_.release(*b, pixel_of(event->position())); });
    }
}

void preview_panel::on_wheel(QWheelEvent* event) {
    run([&] { core_.wheel(event->angleDelta().y()); });
    // The wheel event is accepted so Qt does not pass it on to parent widgets.
    event->accept();
}

}  // namespace pixora::ui
