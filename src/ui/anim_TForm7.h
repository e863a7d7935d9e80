// The range dialog for deleting frames (TForm7): start and end frame numbers
// (1-based), buttons that take the current frame, and "确定" that deletes
// the range from the frame file.
#pragma once

#include "ui/anim_range_dialog.h"

namespace pixora::ui {

class TForm7 : public anim_range_dialog {
    Q_OBJECT
  public:
    TForm7(anim_host& host, QWidget* parent);

  private:
    void Button4Click() override;
};

}  // namespace pixora::ui
