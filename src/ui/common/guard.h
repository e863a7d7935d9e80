// Failures reach the user as a message box at the event boundary; the window
// stays usable. What a user can cause (pixora::error) is shown as its own
// message; anything else is a fault of the program and is shown as one.
#pragma once

#include <QWidget>
#include <exception>

#include "layout/error.h"
#include "ui/common/interface_language.h"
#include "ui/common/prompts.h"

namespace pixora::ui {

// The text shown for an exception that is no pixora::error.
QString internal_fault_text(const char* what);

template <class F>
bool guarded(QWidget* parent, F&& f) {
    QWidget* window = parent != nullptr ? parent->window() : nullptr;
    try {
        f();
        return true;
    } catch (const error& e) {
        current_prompts().inform(window, QStringLiteral("Pixora"),
                                 QString::fromStdString(message_in(e, interface_language())));
    } catch (const std::exception& e) {
        current_prompts().warn(window, QStringLiteral("Pixora"), internal_fault_text(e.what()));
    }
    return false;
}

}  // namespace pixora::ui
