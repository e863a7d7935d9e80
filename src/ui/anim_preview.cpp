/*
 * Wraps a preview core in a widget, with a bitmap_widget supplying the drawing surface. Each core
 * call runs through run(), which reports a failure via guarded and then repaints. Resizing hands
 * the core the new surface and redraws the current frame. Mouse and wheel events become pixel
 * positions and button codes for the core, and cancellation and status-text changes are passed on
 * as signals.
 */
#include "ui/animation/preview_panel.h"
#include "ui/common/mouse_buttons.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pixora::ui {

namespace {}  // namespace

anim_preview::anim_preview(workspace& ws, QWidget* parent) : QWidget(parent), core_(ws) {
    Image2 = new bitmap_widget(QSize(kInitialWidth, kInitialHeight),
                               bitmap_widget::sizing::follow_widget, Qt::black, this);
    Image2->setMouseTracking(true);
    Image2->setCursor(Qt::CrossCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image2);
    core_.set_surface(Image2->view());
    core_.on_cancel([this] { emit cancelled(); });
    Image2->on_resized = [this] {
        core_.set_surface(Image2->view());
        // A resize replaces the surface, so the current frame is drawn again onto the new one.
        run([this] { core_.slider_changed(core_.current_frame()); });
    };
    Image2->on_press = [this](QMouseEvent* e) { Image2MouseDown(e); };
    Image2->on_move = [this](QMouseEvent* e) { Image2MouseMove(e); };
    Image2->on_release = [this](QMouseEvent* e) { Image2MouseUp(e); };
    Image2->on_wheel = [this](QWheelEvent* e) { Image2MouseWheel(e); };
}

bool anim_preview::run(const std::function<void()>& work) {
    const bool ok = guarded(this, work);
    // Repaints even after a failure, so whatever the core drew before failing still shows.
    Image2->update();
    return ok;
}

void anim_preview::slider_changed(std::int64_t frame) {
    run([&] { core_.slider_changed(frame); });
}

void anim_preview::play() {
    run([this] { core_.play(); });
}

void anim_preview::stop() {
    run([this] { core_.stop(); });
}

std::optional<std::int64_t> anim_preview::tick() {
    std::int64_t next = 0;
    // A failed tick returns no value rather than the default 0, and the page's timer handler stops
    // playback on that.
    if (!run([&] { next = core_.tick(); })) {
        return std::nullopt;
    }
    return next;
}

void anim_preview::preview_lamps() {
    run([this] { core_.preview_lamps(); });
}

void anim_preview::preview_cells(std::span<const std::uint8_t> cells) {
    core_.preview_cells(cells);
    Image2->update();
}

void anim_preview::show_all() {
    run([this] { core_.show_all(); });
}

void anim_preview::Image2MouseDown(QMouseEvent* event) {
    // Buttons that button_of does not map are ignored.
    if (const auto b = button_of(event->button())) {
        run([&] { core_.press(*b, pixel_of(event->position())); });
    }
}

void anim_preview::Image2MouseMove(QMouseEvent* event) {
    const std::string before = core_.status_text();
    run([&] { core_.move(pixel_of(event->position())); });
    // The status is compared before and after, so the signal fires only when the text actually
    // changes.
    if (core_.status_text() != before) {
        emit status_changed(status_text());
    }
}

void anim_preview::Image2MouseUp(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        run([&] { core_.release(*b, pixel_of(event->position())); });
    }
}

void anim_preview::Image2MouseWheel(QWheelEvent* event) {
    run([&] { core_.wheel(event->angleDelta().y()); });
    // Accepted so the wheel does not also reach a parent widget.
    event->accept();
}

}  // namespace pixora::ui
