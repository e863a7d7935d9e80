/*
 * Builds the output page as a black, self-filling area that holds the live output panel, and
 * creates the SD output dialog as its child to be shown on demand. connect_output_toolbar asks the
 * lookup for each of the three buttons, and wires and enables only those it finds.
 */
#include "ui/output/output_page.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace pixora::ui {

output_page::output_page(workspace& ws, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    sd_dialog_ = new sd_output_dialog(ws, this);
    live_output_ = new live_output_panel(ws, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(live_output_);
}

void output_page::on_sd_clicked() {
    sd_dialog_->show();
    sd_dialog_->raise();
    sd_dialog_->activateWindow();
}

void connect_output_toolbar(output_page& page, const button_lookup& button) {
    if (QAbstractButton* b = button(tool_button::sd_card)) {
        QObject::connect(b, &QAbstractButton::clicked, &page, &output_page::on_sd_clicked);
        b->setEnabled(true);
    }
    if (QAbstractButton* b = button(tool_button::play)) {
        // The panel is the connection's context object, so Qt drops the link when the panel is
        // destroyed.
        QObject::connect(b, &QAbstractButton::clicked, page.live_output(),
                         [&page] { page.live_output()->on_play_clicked(); });
        b->setEnabled(true);
    }
    if (QAbstractButton* b = button(tool_button::stop)) {
        QObject::connect(b, &QAbstractButton::clicked, page.live_output(),
                         &live_output_panel::on_stop_clicked);
        b->setEnabled(true);
    }
}

}  // namespace pixora::ui
