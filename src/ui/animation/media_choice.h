// The media dialog of "视频" (hyopen) and the choice of the source window for
// the chosen file.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace pixora::ui {

// The dialog's filter in "name|patterns|name|patterns" form.
extern const std::string_view kMediaFilter;

// A "name|patterns|..." filter as Qt file dialogs take it:
// "name (pattern pattern);;name (pattern)". Empty patterns are dropped.
QString qt_filter(std::string_view pipe_filter);

enum class media_source {
    flash,        // ".swf"
    show_import,  // ".qk", ".tol"
    video,        // anything else
};

// Chosen by the file's extension exactly as written: "show.QK" is a video.
media_source source_for(const std::filesystem::path& file);

}  // namespace pixora::ui
