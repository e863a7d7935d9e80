#include "ui/common/guard.h"

namespace pixora::ui {

// The interface language is not known here: the faults are rare enough for
// both main languages to be shown.
QString internal_fault_text(const char* what) {
    return QString::fromUtf8("程序内部错误，请报告：\nInternal fault, please report it:\n") +
           QString::fromUtf8(what);
}

}  // namespace pixora::ui
