/*
 * Makes the 1-based frame-number boxes of the range dialogs and runs one frame edit under a wait
 * cursor, turning a missing frame file into a message.
 */
#include "ui/animation/frame_edit_run.h"

#include <QApplication>
#include <QSpinBox>
#include <algorithm>

#include "editing/animation_frames.h"

namespace pixora::ui {

QSpinBox* frame_number_box(QWidget* parent, int max) {
    auto* box = new QSpinBox(parent);
    box->setRange(1, max);
    box->setValue(1);
    return box;
}

void set_frame_number(QSpinBox* box, std::int64_t number) {
    // The clamp is done in 64 bits before the cast to int, so 0 becomes 1 and a number above the
    // maximum becomes the maximum.
    box->setValue(
        static_cast<int>(std::clamp<std::int64_t>(number, box->minimum(), box->maximum())));
}

bool run_frame_edit(animation_host& host, QWidget* parent,
                    const std::function<frame_edit_status()>& op) {
    if (!host.ws().has_project()) {
        return false;
    }
    host.end_captures();
    frame_edit_status status = frame_edit_status::done;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool finished = guarded(parent, [&] { status = op(); });
    // Restored as soon as guarded returns, whatever status op gave.
    QApplication::restoreOverrideCursor();
    if (finished && status == frame_edit_status::no_frame_file) {
        const std::string text = no_frames_message(host.ws().ui_language());
        // An empty message for the chosen language shows nothing.
        if (!text.empty()) {
            tell(parent, QString::fromStdString(text));
        }
        return false;
    }
    return finished;
}

}  // namespace pixora::ui
