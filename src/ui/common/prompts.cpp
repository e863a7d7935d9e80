/*
 * Implements the default prompts with Qt's message boxes and file dialogs. It also keeps a
 * file-level pointer to the prompts object the windows use; that pointer starts at the built-in
 * instance and set_prompts swaps it.
 */
#include "ui/common/prompts.h"

#include <utility>

#include <QFileDialog>
#include <QMessageBox>

namespace pixora::ui {

void prompts::inform(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void prompts::warn(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

bool prompts::ask(QWidget* parent, const QString& title, const QString& text) {
    // No is the default button; any answer other than Yes, closing the box included, gives false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString prompts::open_file(QWidget* parent, const QString& title, const QString& filter) {
    // std::exchange empties open_folder, so a folder set for one call does not carry over to the
    // next.
    return QFileDialog::getOpenFileName(parent, title, std::exchange(open_folder, QString()),
                                        filter);
}

QString prompts::save_file(QWidget* parent, const QString& title, const QString& filter,
                           const QString& suffix, const QString& start) {
    // A dialog object rather than the static helper, so a default suffix can be set: a name typed
    // without one gets `suffix` appended.
    QFileDialog dlg(parent, title, start, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(suffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return {};
    }
    return dlg.selectedFiles().front();
}

namespace {
prompts g_dialogs;
prompts* g_current = &g_dialogs;
}  // namespace

prompts& current_prompts() {
    return *g_current;
}

void set_prompts(prompts* p) {
    // The pointer is stored, not owned; the object must outlive its time as the current prompts.
    g_current = p != nullptr ? p : &g_dialogs;
}

}  // namespace pixora::ui
