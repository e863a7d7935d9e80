#include "sources/frame_target.h"

#include <string>

#include "sources/source_error.h"

namespace pixora {

void check_target(const frame_target& target, int rows, int cols) {
    // Without a project folder the frame file would land in the working folder.
    if (target.counters == nullptr || target.project_folder.empty()) {
        throw source_error("No project is open to store frames in");
    }
    if (target.still_open && !target.still_open()) {
        throw source_error(
            "The project this source was storing frames in is no longer open; "
            "the capture stopped");
    }
    if (target.grid.h() != rows || target.grid.w() != cols) {
        throw source_error("The source is prepared for a grid of " + std::to_string(cols) + " x " +
                           std::to_string(rows) + " cells but the project has " +
                           std::to_string(target.grid.w()) + " x " +
                           std::to_string(target.grid.h()) + "; reopen the source window");
    }
}

void refresh_frames(const frame_target& target) {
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
