// The common frame of the animation and output windows: non-modal tool
// windows that stay on top of the main window and apply their language
// table every time they are shown.
#pragma once

#include <QDialog>

#include "project/language.h"

namespace pixora::ui {

class tool_window : public QDialog {
    Q_OBJECT
  public:
    tool_window(QWidget* parent, const QString& caption);

    // Sets every text of the window in `l` (apply_language).
    virtual void apply_language(language l) = 0;
    // Ends a capture or import under way, keeping what it stored: a frame
    // edit is about to replace the frame file. Windows without one ignore it.
    virtual void end_capture() {}

  protected:
    // The interface language now in use.
    virtual language ui_language() const = 0;
    // The window's own preparation when shown, after its texts were set.
    virtual void prepare() {}
    void showEvent(QShowEvent* event) override;
};

}  // namespace pixora::ui
