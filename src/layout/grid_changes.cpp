// The lamp grid's record of what an edit changed since the stored state, so
// that storing the edit and its undo state costs the cells it touched.
#include <algorithm>
#include <stdexcept>

#include "layout/grid_delta.h"
#include "layout/lamp_grid.h"

namespace pixora {

namespace {

// Past this share of the cells, an edit's old records are kept as one copy
// of the whole grid.
constexpr std::size_t kWholeShare = 8;

bool by_index(const cell_change& a, const cell_change& b) {
    return a.index < b.index;
}

}  // namespace

void lamp_grid::note_change(std::size_t i) {
    if (whole_noted_) {
        return;
    }
    if (noted_.size() != cells_.size()) {
        noted_.assign(cells_.size(), 0);
    }
    if (noted_[i] != 0) {
        return;
    }
    if (before_.size() >= cells_.size() / kWholeShare) {
        // A large edit: one copy of the grid is cheaper than a record per cell.
        note_whole_change();
        return;
    }
    noted_[i] = 1;
    before_.push_back({i, cells_[i]});
}

void lamp_grid::note_whole_change() {
    if (whole_noted_) {
        return;
    }
    whole_before_ = cells_;
    // Cells already written hold their stored records in before_.
    for (const auto& b : before_) {
        whole_before_[b.index] = b.before;
    }
    whole_noted_ = true;
    before_.clear();
    noted_.clear();
}

std::vector<cell_change> lamp_grid::changed_cells() const {
    std::vector<cell_change> changed;
    if (whole_noted_) {
        if (whole_before_.size() != cells_.size()) {
            throw std::logic_error("the grid was resized since its stored state");
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            count += !same_layout(whole_before_[i], cells_[i]);
        }
        changed.reserve(count);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (!same_layout(whole_before_[i], cells_[i])) {
                changed.push_back({i, &whole_before_[i]});
            }
        }
        return changed;
    }
    changed.reserve(before_.size());
    for (const auto& b : before_) {
        if (!same_layout(b.before, cells_[b.index])) {
            changed.push_back({b.index, &b.before});
        }
    }
    if (!std::is_sorted(changed.begin(), changed.end(), by_index)) {
        std::sort(changed.begin(), changed.end(), by_index);
    }
    return changed;
}

void lamp_grid::forget_changes() {
    if (whole_noted_) {
        // The copy keeps its memory: a grid edited whole once usually is
        // again, and a fresh copy costs a page fault per 4 KB.
        whole_noted_ = false;
        whole_before_.clear();
        noted_.clear();
    }
    for (const auto& b : before_) {
        noted_[b.index] = 0;
    }
    before_.clear();
}

void lamp_grid::revert_changes() {
    if (whole_noted_ && whole_before_.size() == cells_.size()) {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            cells_[i] = with_view_of(whole_before_[i], cells_[i]);
        }
    } else if (!whole_noted_) {
        for (const auto& b : before_) {
            cells_[b.index] = with_view_of(b.before, cells_[b.index]);
        }
    }
    forget_changes();
}

void lamp_grid::step_across(std::span<const std::uint8_t> delta, const std::filesystem::path& file,
                            grid_controller_host& host) {
    step_across_delta(delta, cells_, static_cast<std::size_t>(cols_), file);
    // As a loaded grid: the selection named lamps of the state left.
    for (auto& c : cells_) {
        c.sel_bool = false;
    }
    zpbackdot_cyc_tcontroller(host);
    forget_changes();
}

}  // namespace pixora
