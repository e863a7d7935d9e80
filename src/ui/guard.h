// Failures of the core reach the user as a message box at the event boundary;
// the window stays usable.
#pragma once

#include <QWidget>
#include <exception>

#include "ui/prompts.h"

namespace pixora::ui {

template <class F>
bool guarded(QWidget* parent, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        current_prompts().inform(parent != nullptr ? parent->window() : nullptr,
                                 QStringLiteral("Pixora"), QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace pixora::ui
