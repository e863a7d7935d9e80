// Texts of the animation and output windows in the interface language.
#pragma once

#include <QString>

#include "project/language.h"

namespace pixora::ui {

// The run controls every capture window shares (Flash, video, show files).
inline const tr_text kCaptureStart{"开始", "Start", "開始"};
inline const tr_text kCaptureEnd{"结束", "END", "結束"};
inline const tr_text kCapturePause{"暂停", "Pause", "暫停"};
inline const tr_text kCaptureClose{"关闭", "Close", "關閉"};

// The text of `t` in `l`.
inline QString in_language(const tr_text& t, language l) {
    return QString::fromUtf8(t.in(l).c_str());
}

}  // namespace pixora::ui
