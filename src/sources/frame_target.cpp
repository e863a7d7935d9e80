/*
 * Holds the guard and the refresh that frame sources share. check_target rejects a target with no
 * counters or project folder, a project that is no longer open, or a grid of another shape.
 * refresh_frames updates the view, or settles the counters when there is no view.
 */
#include "sources/frame_target.h"

#include <string>

#include "sources/source_error.h"
#include "sources/source_messages.h"

namespace pixora {

void check_target(const frame_target& target, int rows, int cols) {
    // Without a project folder the frame file would land in the working folder.
    if (target.counters == nullptr || target.project_folder.empty()) {
        throw source_error(fill_all(source_text::no_project, {}));
    }
    if (target.still_open && !target.still_open()) {
        throw source_error(fill_all(source_text::project_closed, {}));
    }
    if (target.grid.h() != rows || target.grid.w() != cols) {
        // The message gives the size asked for as cols, rows first, then the target's own width
        // and height.
        throw source_error(
            fill_all(source_text::grid_changed,
                     {std::to_string(cols), std::to_string(rows), std::to_string(target.grid.w()),
                      std::to_string(target.grid.h())}));
    }
}

void refresh_frames(const frame_target& target) {
    // With no counters there is nothing to refresh, so this returns quietly rather than throwing.
    if (target.counters == nullptr) {
        return;
    }
    if (target.view != nullptr) {
        update_Frames_redis(*target.counters, *target.view);
    } else {
        target.counters->settle();
    }
}

}  // namespace pixora
