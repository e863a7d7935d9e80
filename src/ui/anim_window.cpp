/*
 * Makes a non-modal tool dialog that stays on top and, on every showing, applies the interface
 * language and runs prepare before the base show.
 */
#include "ui/common/tool_window.h"

namespace pixora::ui {

anim_window::anim_window(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setModal(false);
}

void anim_window::showEvent(QShowEvent* event) {
    f1_s_lang(ui_language());
    prepare();
    QDialog::showEvent(event);
}

}  // namespace pixora::ui
