// How the animation and output windows talk to the user: through the main
// window's replaceable prompts (ui/prompts.h), which the widget tests answer
// instead of a person, and the failure guard of its event handlers.
#pragma once

#include <QString>
#include <filesystem>

#include "ui/common/guard.h"
#include "ui/common/prompts.h"

class QWidget;

namespace pixora::ui {

// A path chosen in a dialog, in the file system's own encoding.
std::filesystem::path to_path(const QString& file);

// A message box with the program's name as its title.
void tell(QWidget* parent, const QString& text);

}  // namespace pixora::ui
