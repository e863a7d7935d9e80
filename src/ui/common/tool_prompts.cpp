/*
 * Helpers for the tool windows: chosen paths are converted with Qt's file-name encoding, and
 * messages go through the current prompts so tests can answer them.
 */
#include "ui/common/tool_prompts.h"

#include <QFile>

namespace pixora::ui {

std::filesystem::path to_path(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

void tell(QWidget* parent, const QString& text) {
    current_prompts().inform(parent, QStringLiteral("Pixora"), text);
}

}  // namespace pixora::ui
