// Texts of the animation and output windows in the interface language.
#pragma once

#include <QString>

#include "project/language.h"

namespace pixora::ui {

// The text of `t` in `l`.
inline QString in_language(const tr_text& t, language l) {
    return QString::fromUtf8(t.in(l).c_str());
}

}  // namespace pixora::ui
