// The program's own pictures, drawn at start-up: toolbar icons, the start
// window's large buttons and the wiring pictures of the module dialog.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pixora::ui {

enum class icon_kind {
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
    show_all,
    doubling,
    area,
    video,
    screen,
    effect,
    text,
    stop,
    play,
    export_cad,
    sd_card,
    new_project,
    open_project,
    exit,
};

QPixmap icon_pixmap(icon_kind kind, int size);
QIcon make_icon(icon_kind kind);

// A 4 x 4 lamp picture wired with pattern 1..4 (S rows, S columns, Z rows,
// Z columns) from corner 1..4 (left-top, right-top, left-bottom, right-bottom).
QPixmap walk_picture(int pattern_code, int corner_code, int size);

}  // namespace pixora::ui
