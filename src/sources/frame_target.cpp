#include "sources/frame_target.h"

#include <string>

#include "sources/source_error.h"

namespace pixora {

void check_target(const frame_target& target, int rows, int cols) {
    if (target.counters == nullptr) {
        throw source_error("No project is open to store frames in");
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
