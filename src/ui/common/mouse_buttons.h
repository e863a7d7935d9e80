// Qt's pointer buttons as the core's dispatchers know them.
#pragma once

#include <Qt>
#include <optional>

#include "editing/canvas_dispatcher.h"

namespace pixora::ui {

inline std::optional<mouse_button> button_of(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return mouse_button::left;
        case Qt::MiddleButton:
            return mouse_button::middle;
        case Qt::RightButton:
            return mouse_button::right;
        default:
            return std::nullopt;
    }
}

}  // namespace pixora::ui
