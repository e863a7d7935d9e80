// Storing the project: every edit, save and replacement of the layout lands
// as one project step (grid file, undo state, keys) or not at all.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "editing/project_messages.h"
#include "editing/undo_state_file.h"
#include "editing/workspace.h"
#include "layout/byte_patch.h"
#include "layout/durable_io.h"
#include "layout/grid_delta.h"
#include "layout/grid_file.h"
#include "project/project_paths.h"
#include "project/project_step.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

struct workspace::stored_layout {
    const std::vector<z_back_array_class>* cells = nullptr;  // the grid file, when written
    const undo_history::edit_plan* state = nullptr;          // numbered for undo, when given
    const std::vector<cell_change>* changes = nullptr;  // since the state on screen, when known
    const controller_list& controllers;
    const project_params& params;
    const frame_counters& counters;
};

namespace {

// The keys a save writes: the frame counters, the controller parameters and
// every controller's eight counts.
void write_save_keys(project_database& db, const controller_list& controllers,
                     const project_params& z, const frame_counters& counters) {
    db.set_int("config", "rgb_TotalFrames", counters.rgb_TotalFrames);
    db.set_int("config", "w_TotalFrames", counters.w_TotalFrames);
    db.set_int("config", "y_TotalFrames", counters.y_TotalFrames);
    db.set_int("config", "z_TotalFrames", counters.z_TotalFrames);
    db.set_text("config", "Tcontroller_all", std::to_string(controllers.size()));
    db.set_text("config", "Tcontroller_N", std::to_string(controllers.size()));
    db.set_text("config", "port_n", std::to_string(z.port_n));
    db.set_text("config", "port_nmax", std::to_string(z.port_nmax));
    db.set_text("config", "port_nmax_t", std::to_string(z.slots_per_port));
    db.del_recoder("TController");
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        for (int j = 0; j < kMaxPorts; ++j) {
            db.insert_datbase_jl_3("TController", "variable",
                                   "c" + std::to_string(i) + "p" + std::to_string(j), "content",
                                   std::to_string(controllers[i]->get_port_reality_count(j)));
        }
    }
}

// Numbered states an edit left behind as redo tail; they are no part of the
// project, so a failure to remove one only leaves it for the next opening.
void remove_states(const fs::path& folder, int from, int to) {
    for (int n = from; n <= to; ++n) {
        std::error_code ec;
        fs::remove(undo_file(folder, n), ec);
    }
}

// An undo state, written beside its name and put in place once the edit has
// landed. It is a file of this run only (an opening forgets the states), so
// it is not synced: a crash loses nothing a later run could use.
class pending_undo_state {
  public:
    pending_undo_state(fs::path file, std::span<const std::uint8_t> delta)
        : file_(std::move(file)), staged_(fs::path(file_) += kStagedSuffix) {
        write_undo_state(staged_, delta);
    }
    pending_undo_state(const pending_undo_state&) = delete;
    pending_undo_state& operator=(const pending_undo_state&) = delete;
    ~pending_undo_state() {
        std::error_code ec;
        fs::remove(staged_, ec);
    }
    // A failure leaves the state missing, which undo reports when it gets there.
    void place() {
        std::error_code ec;
        fs::rename(staged_, file_, ec);
    }

  private:
    fs::path file_;
    fs::path staged_;
};

// Patching costs twice the bytes of the cells it writes; past this share of
// the grid, writing the file whole is cheaper.
constexpr std::size_t kPatchShare = 3;

}  // namespace

void workspace::store(const stored_layout& what, const layout_step_extras& extras) {
    if (!has_project()) {
        return;  // a layout without a project lives on screen only
    }
    if (!lock_.held()) {
        throw std::logic_error("workspace::store: the project is open for reading only");
    }
    try {
        project_step step(db_.db(), p_savepath_);
        std::optional<pending_undo_state> undo_state;
        bool whole_write = false;
        if (what.cells != nullptr) {
            fs::create_directories(grid_dir(p_savepath_));
            const fs::path current = grid_file(p_savepath_);
            // The grid file takes only the cells that differ, in place;
            // when they are not known it is written whole.
            const auto differing =
                what.changes != nullptr ? cells_to_patch(*what.changes) : std::nullopt;
            // When no cell differs the file holds the state on screen already.
            if (!differing || differing->size() > what.cells->size() / kPatchShare) {
                write_grid_file(step.stage(current), *what.cells);
                whole_write = true;
            } else if (!differing->empty()) {
                write_patch_file(step.stage_patch(current),
                                 grid_file_patch(*differing, *what.cells));
            }
            if (what.state != nullptr) {
                undo_state.emplace(undo_file(p_savepath_, what.state->state),
                                   undo_delta(*what.changes, *what.cells));
            }
        }
        if (extras.files) {
            extras.files(step);
        }
        step.commit([&](sqlite_db& db) {
            write_save_keys(db_, what.controllers, what.params, what.counters);
            if (extras.keys) {
                extras.keys(db);
            }
        });
        if (undo_state) {
            undo_state->place();
        }
        if (whole_write) {
            grid_file_off_history_ = false;
        }
    } catch (const project_busy&) {
        throw;
    } catch (const std::exception& e) {
        throw project_error(
            fill(project_text::kCannotStore, ui_language_,
                 {p_save_filename_.string(), project_text::cause_of(e, ui_language_)}));
    }
}

// The cells where the grid file may differ from the grid on screen: those
// changed since the state on screen, and those the states between it and the
// state the file holds changed. None when the file must be written whole,
// or is cheaper written whole.
std::optional<std::vector<std::size_t>> workspace::cells_to_patch(
    const std::vector<cell_change>& changes) const {
    if (grid_file_off_history_ || changes.size() > grid_.cells().size() / kPatchShare ||
        !fs::exists(grid_file(p_savepath_))) {
        return std::nullopt;
    }
    std::vector<std::size_t> cells;
    cells.reserve(changes.size());
    for (const auto& c : changes) {
        cells.push_back(c.index);
    }
    const int from = std::min(history_.position(), history_.stored());
    const int to = std::max(history_.position(), history_.stored());
    try {
        for (int n = from + 1; n <= to; ++n) {
            const fs::path file = undo_file(p_savepath_, n);
            const auto more = delta_cells(read_undo_state(file, grid_.cells().size()),
                                          grid_.cells().size(), file);
            cells.insert(cells.end(), more.begin(), more.end());
        }
    } catch (const io_error&) {
        return std::nullopt;  // a state gone astray: the whole file is sure
    }
    if (from < to) {
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    return cells;
}

void workspace::insert_tcontroller_list() {
    if (!has_project()) {
        return;
    }
    // State n is kept as what changed from state n - 1 (the state on screen
    // is reached from the opened grid by stepping across them).
    const undo_history::edit_plan plan = history_.plan_edit();
    const std::vector<cell_change> changes = grid_.changed_cells();
    try {
        store({&grid_.cells(), &plan, &changes, controllers_, params_, counters_}, {});
    } catch (...) {
        unsaved_ = true;  // the edit stays on screen and goes with the next store
        throw;
    }
    grid_.forget_changes();
    history_.edit_stored(plan);
    unsaved_ = false;
    remove_states(p_savepath_, plan.drop_from, plan.drop_to);
}

void workspace::exit_save() {
    if (!has_project() || !lock_.held()) {
        return;
    }
    const bool grid = layout_unsaved();
    const std::vector<cell_change> changes =
        grid ? grid_.changed_cells() : std::vector<cell_change>{};
    store({grid ? &grid_.cells() : nullptr, nullptr, &changes, controllers_, params_, counters_},
          {});
    if (grid) {
        history_.state_stored();
        unsaved_ = false;
        // Edits not stored as a state went with it: a step back takes them
        // out on screen but not in the file, which no state's cells then say.
        grid_file_off_history_ = grid_file_off_history_ || !changes.empty();
    }
}

// Steps the grid on screen across the numbered file `state` (what changed
// between states state - 1 and state), after taking back what was not stored.
void workspace::step_across_state(int state) {
    const fs::path file = undo_file(p_savepath_, state);
    if (!fs::exists(file)) {
        throw project_error(fill(project_text::kUndoStateLost, ui_language_, {file.string()}));
    }
    try {
        const std::vector<std::uint8_t> delta = read_undo_state(file, grid_.cells().size());
        grid_.revert_changes();
        grid_.step_across(delta, file, *this);
    } catch (const io_error&) {
        throw project_error(fill(project_text::kUndoStateDamaged, ui_language_, {file.string()}));
    }
    // As after loading a grid: unselected, counts from the filled slots.
    select_dot_[0] = std::make_unique<TController_Class>(1, 0, 0);
    settle_port_counts();
    set_controller_last();
}

bool workspace::step_history(bool forward) {
    if (forward ? !history_.can_redo() : !history_.can_undo()) {
        return false;
    }
    const int previous = history_.position();
    try {
        step_across_state(forward ? history_.redo() : previous);
        if (!forward) {
            history_.undo();
        }
    } catch (...) {
        history_.cancel_step(previous);
        throw;
    }
    return true;
}

void workspace::replace_layout(lamp_grid grid, controller_list controllers,
                               const project_params& params, const frame_counters& counters,
                               const layout_step_extras& extras) {
    store({&grid.cells(), nullptr, nullptr, controllers, params, counters}, extras);
    // Landed: the workspace takes the new layout; the states of the old one
    // cannot be gone back to.
    new_dxf_clear();
    params_ = params;
    counters_ = counters;
    grid_ = std::move(grid);
    grid_.forget_changes();
    design_surface_.set_canvas(grid_.get_p_zcanvas());
    preview_surface_.set_canvas(grid_.get_p_zcanvas());
    controllers_ = std::move(controllers);
    set_controller_last();
}

}  // namespace pixora
