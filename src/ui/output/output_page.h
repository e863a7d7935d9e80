// The output page of the main window: a black area holding the live output
// panel, and the SD output dialog that its tool bar's "SD文件" opens. The
// main window embeds it and binds its tool bar with connect_output_toolbar.
#pragma once

#include <QWidget>
#include <functional>

#include "editing/workspace.h"
#include "ui/common/tool_buttons.h"
#include "ui/output/live_output_panel.h"
#include "ui/output/sd_output_dialog.h"

class QAbstractButton;

namespace pixora::ui {

class output_page : public QWidget {
    Q_OBJECT
  public:
    output_page(workspace& ws, QWidget* parent);

    sd_output_dialog* sd_dialog() { return sd_dialog_; }
    // "SD文件": shows the SD output dialog.
    void on_sd_clicked();
    live_output_panel* live_output() { return live_output_; }

  private:
    sd_output_dialog* sd_dialog_ = nullptr;
    live_output_panel* live_output_ = nullptr;
};

// The main window's "SD文件", "播放" and "停止" buttons wired to the page and
// enabled. ("导出CAD" is the main window's own.)
void connect_output_toolbar(output_page& page, const button_lookup& button);

}  // namespace pixora::ui
