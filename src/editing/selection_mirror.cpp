/*
 * Mirrors the selected lamps inside their bounding box, either left to right or top to bottom, and
 * leaves them selected at their new cells. The box's edges come from the smallest and largest row
 * and column of the selection. Each lamp's target is its reflection across the box, and all
 * targets are checked before anything moves. relocate_lamps then moves every lamp while keeping
 * its address.
 */
#include "editing/selection_mirror.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "editing/selection.h"
#include "editing/selection_internal.h"

namespace pixora {

mirror_result mirror_selection(workspace& ws, mirror_axis axis) {
    if (selection_empty(ws)) {
        return mirror_result::nothing_selected;
    }
    lamp_grid& g = ws.grid();
    const auto lamps = selection(ws).port(0);
    std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t left = top;
    std::int64_t bottom = -1;
    std::int64_t right = -1;
    for (const auto& e : lamps) {
        top = std::min(top, e.dot_true.h);
        bottom = std::max(bottom, e.dot_true.h);
        left = std::min(left, e.dot_true.w);
        right = std::max(right, e.dot_true.w);
    }
    std::vector<mouse_infoClass> targets;
    targets.reserve(lamps.size());
    for (const auto& e : lamps) {
        // The reflection stays inside the box: with left 2 and right 6, a lamp in column 3 goes to
        // column 5, and a lamp in column 4 stays where it is.
        const mouse_infoClass t = axis == mirror_axis::left_right
                                      ? mouse_infoClass{e.dot_true.h, left + right - e.dot_true.w}
                                      : mouse_infoClass{top + bottom - e.dot_true.h, e.dot_true.w};
        // A target holding an unselected wired lamp stops the mirror before anything changes.
        if (!target_free(g, t)) {
            return mirror_result::cell_taken;
        }
        targets.push_back(t);
    }
    relocate_lamps(ws, lamps, targets);
    // relocate_lamps drops the lamps unselected, so the selection is rebuilt from the targets.
    select_array_clear(ws);
    for (const auto& t : targets) {
        select_lamp(ws, t.h, t.w);
    }
    return mirror_result::mirrored;
}

}  // namespace pixora
