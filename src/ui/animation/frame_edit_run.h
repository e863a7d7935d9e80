// What the delete and multiply dialogs share: their number boxes and the
// run of one frame operation with its message.
#pragma once

#include <functional>

#include "frames/frame_edit.h"
#include "ui/animation/animation_host.h"

class QSpinBox;
class QWidget;

namespace pixora::ui {

// A frame-number box: whole numbers from 1 to `max`, starting at 1.
QSpinBox* frame_number_box(QWidget* parent, int max);
// Puts a frame number into a box, kept within the box's range.
void set_frame_number(QSpinBox* box, std::int64_t number);

// Runs a delete or multiply (which refreshes the timeline itself) on the
// open project, after every capture under way has ended. Without a frame file the user is told so;
// a failure is shown and leaves the frames as they were. Returns whether the frames were rewritten.
bool run_frame_edit(animation_host& host, QWidget* parent,
                    const std::function<frame_edit_status()>& op);

}  // namespace pixora::ui
