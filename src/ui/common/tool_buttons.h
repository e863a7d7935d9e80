// The buttons of the main window's toolbar strip, named by their job. Code
// finds a button by this enumeration, so a wrong name fails to build; the
// object names ("B_COPY", "btn7", ...) stay for the language tables.
#pragma once

#include <QAbstractButton>
#include <functional>

namespace pixora::ui {

enum class tool_button {
    // The design page.
    system,
    centre,
    copy,
    cut,
    paste,
    undo,
    redo,
    import_cad,
    add,
    module,
    select,
    select_all,
    mirror,
    del,
    about,
    // The animation page.
    animation_system,
    show_all,
    frames_copy,
    frames_cut,
    frames_paste,
    delete_frames,
    multiply_frames,
    undo_frames,
    area,
    video,
    screen,
    effect,
    text,
    // The output page.
    output_system,
    stop,
    play,
    export_cad,
    sd_card,
};
inline constexpr int kToolButtonCount = static_cast<int>(tool_button::sd_card) + 1;

// How a page finds the strip's buttons it binds (null when there is none).
using button_lookup = std::function<QAbstractButton*(tool_button)>;

}  // namespace pixora::ui
