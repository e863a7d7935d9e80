/*
 * A black output page that owns one TForm21 dialog and shows it when the toolbar's SD button is
 * pressed.
 */
#include "ui/out_page.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace pixora::ui {

out_page::out_page(workspace& ws, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Created once as a child of the page; each press shows the same dialog again.
    form21_ = new TForm21(ws, this);
}

void out_page::SpeedButton9Click() {
    form21_->show();
    form21_->raise();
    form21_->activateWindow();
}

void connect_output_toolbar(out_page& page,
                            const std::function<QAbstractButton*(const char* name)>& button) {
    // The lookup may return null, in which case nothing is connected or enabled.
    if (QAbstractButton* b = button("SpeedButton9")) {
        QObject::connect(b, &QAbstractButton::clicked, &page, &out_page::SpeedButton9Click);
        b->setEnabled(true);
    }
}

}  // namespace pixora::ui
