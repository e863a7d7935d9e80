// Language tables of the windows: each row names a control by its object name
// and gives its text in the three interface languages. One routine applies a
// table to a window (apply_language).
#pragma once

#include <QString>
#include <span>
#include <string>

#include "project/language.h"

class QWidget;

namespace pixora::ui {

// The object name that stands for the window's own caption.
inline constexpr const char* kCaption = "@caption";

struct text_row {
    const char* object;
    tr_text text;
};

// Sets the text of every control of `window` named in `rows` (buttons, labels,
// group boxes, actions, menus; the caption for kCaption).
void apply_texts(QWidget* window, std::span<const text_row> rows, language l);

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
inline QString qs(const tr_text& t, language l) {
    return QString::fromStdString(t.in(l));
}

// The tables.
std::span<const text_row> main_window_texts();    // main_window
std::span<const text_row> new_project_texts();    // new_project_window
std::span<const text_row> module_dialog_texts();  // module_window
std::span<const text_row> start_window_texts();   // start_screen
std::span<const text_row> about_window_texts();

}  // namespace pixora::ui
