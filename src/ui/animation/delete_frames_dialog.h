// The range dialog for deleting frames (delete_frames_dialog): start and end frame numbers
// (1-based), buttons that take the current frame, and "确定" that deletes
// the range from the frame file. Every showing starts at the current frame,
// so a range from an earlier show is never deleted by mistake, and a delete
// of more than one frame is asked about first.
#pragma once

#include "ui/animation/frame_range_dialog.h"

namespace pixora::ui {

class delete_frames_dialog : public frame_range_dialog {
    Q_OBJECT
  public:
    delete_frames_dialog(animation_host& host, QWidget* parent);

  private:
    void prepare() override;
    void on_ok_clicked() override;
};

}  // namespace pixora::ui
