// The interface language of the whole program: the messages shown at the event
// boundary use it, and Qt's own texts (standard dialog buttons, file dialogs)
// follow it through Qt's translation catalogues.
#pragma once

#include <QString>

#include "project/language.h"

namespace pixora::ui {

language interface_language();

// Makes `l` the interface language and loads Qt's catalogue for it (none for
// English). False when the catalogue is not installed: Qt's texts then stay
// English, everything else still switches.
bool use_interface_language(language l);

// Qt's catalogue file for `l` ("qtbase_zh_CN.qm", ...), empty for English.
QString qt_catalogue_file(language l);

}  // namespace pixora::ui
