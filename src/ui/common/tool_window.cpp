/*
 * Builds the shared non-modal, always-on-top frame; each show applies the language through the
 * subclass, then runs prepare, before Qt shows the window.
 */
#include "ui/common/tool_window.h"

namespace pixora::ui {

tool_window::tool_window(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setModal(false);
}

void tool_window::showEvent(QShowEvent* event) {
    apply_language(ui_language());
    prepare();
    QDialog::showEvent(event);
}

}  // namespace pixora::ui
