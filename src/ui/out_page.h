// The output page of the main window: a black area, and the SD output
// dialog that its tool bar's "SD文件" opens. The main window embeds it and
// binds its tool bar with connect_output_toolbar.
#pragma once

#include <QWidget>
#include <functional>

#include "editing/workspace.h"
#include "ui/out_TForm21.h"

class QAbstractButton;

namespace pixora::ui {

class out_page : public QWidget {
    Q_OBJECT
  public:
    out_page(workspace& ws, QWidget* parent);

    TForm21* form21() { return form21_; }
    // "SD文件": shows the SD output dialog.
    void SpeedButton9Click();

  private:
    TForm21* form21_ = nullptr;
};

// The main window's "SD文件" button, found by its control name, wired to the
// page and enabled. ("导出CAD" is the main window's own; "停止" and "播放" of
// this page have no action.)
void connect_output_toolbar(out_page& page,
                            const std::function<QAbstractButton*(const char* name)>& button);

}  // namespace pixora::ui
