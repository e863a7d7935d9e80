// Opening, reading and closing a project.
#include <string>

#include "editing/project_messages.h"
#include "editing/workspace.h"
#include "frames/frame_check.h"
#include "project/project_paths.h"
#include "project/project_step.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxControllers = 100000;
constexpr int kMaxSlotsPerPort = 65536;

std::string port_row(std::size_t controller, int port) {
    return "c" + std::to_string(controller) + "p" + std::to_string(port);
}

project_error out_of_range(const fs::path& file, const std::string& key, const std::string& value,
                           language lang) {
    return project_error(fill(project_text::kKeyOutOfRange, lang, {file.string(), key, value}));
}

// An empty or foreign database file is refused by name before any key is read.
void check_tables(sqlite_db& db, const fs::path& file, language lang) {
    for (const char* table : {"config", "p_canvas", "TController"}) {
        auto st = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        st.bind(1, table);
        if (!st.step()) {
            throw project_error(fill(project_text::kNotAProject, lang, {file.string(), table}));
        }
    }
}

}  // namespace

void workspace::forget_undo_states() {
    // Only the project's writer removes its files.
    if (!p_savepath_.empty() && lock_.held()) {
        remove_undo_files(p_savepath_);
    }
    history_.reset();
    grid_.forget_changes();
    unsaved_ = false;
    grid_file_off_history_ = false;
}

void workspace::free_project_objects(bool keep_clipboard) {
    settings_.close();
    controllers_.clear();
    select_dot_.clear();
    if (!keep_clipboard) {
        copy_dot_.reset();
    }
    forget_undo_states();
    create_step();
    resize_step();
    start_ini();
}

void workspace::new_clear() {
    counters_ = frame_counters{};
    free_project_objects(false);
    db_.unbind();
    // Without a project bound, a later save cannot overwrite the previous one
    // with the empty model.
    p_save_filename_.clear();
    p_savepath_.clear();
    lock_.release();
    params_ = project_params{};
    ic_ = controller_class_ic_c{};
    tcontroller_name_.clear();
}

void workspace::new_dxf_clear() {
    free_project_objects(true);
}

void workspace::bind_new_project(const fs::path& folder, const fs::path& file, project_lock lock) {
    p_savepath_ = folder;
    p_save_filename_ = file;
    lock_ = std::move(lock);
    db_.bind(file);
    forget_undo_states();
}

void workspace::read_project_keys() {
    const auto key = [this](const char* k) { return db_.get_int("config", k); };
    const auto as_int = [&](const char* k) { return static_cast<std::int32_t>(key(k)); };
    counters_.rgb_TotalFrames = key("rgb_TotalFrames");
    counters_.w_TotalFrames = key("w_TotalFrames");
    counters_.y_TotalFrames = key("y_TotalFrames");
    counters_.z_TotalFrames = key("z_TotalFrames");
    params_.slots_per_port = as_int("port_nmax_t");
    params_.port_nmax = as_int("port_nmax");
    params_.port_n = as_int("port_n");
    params_.lamp_kind = as_int("RGB_Class");
    for (std::size_t ch = 0; ch < kCeilingKeys.size(); ++ch) {
        params_.ceilings[ch] = as_int(kCeilingKeys[ch]);
    }
    params_.rgb_ord = as_int("rgbw_ord");
    ic_.controller_id = as_int("controller_id");
    ic_.icn = as_int("icn");
    ic_.ff_chip = as_int("ff_chip");
    ic_.ic_type_name = db_.get_text("config", "ic_type");
    tcontroller_name_ = db_.get_text("config", "controller_type");
    const auto require = [&](bool ok, const char* k, std::int64_t v) {
        if (!ok) {
            throw out_of_range(p_save_filename_, k, std::to_string(v), ui_language_);
        }
    };
    require(params_.port_n >= 1 && params_.port_n <= kMaxPorts, "port_n", params_.port_n);
    require(params_.slots_per_port >= 1 && params_.slots_per_port <= kMaxSlotsPerPort,
            "port_nmax_t", params_.slots_per_port);
    require(params_.lamp_kind >= 0 && params_.lamp_kind <= 2, "RGB_Class", params_.lamp_kind);
}

void workspace::read_controllers() {
    const std::int64_t n = db_.get_int("config", "Tcontroller_all");
    if (n < 0 || n > kMaxControllers) {
        throw out_of_range(p_save_filename_, "Tcontroller_all", std::to_string(n), ui_language_);
    }
    for (std::int64_t i = 0; i < n; ++i) {
        add_tcontroller(true);
        TController_Class& c = *controllers_[static_cast<std::size_t>(i)];
        for (int j = 0; j < params_.port_n; ++j) {
            const std::int64_t count = db_.get_int("TController", port_row(i, j));
            if (count < 0 || count > params_.slots_per_port) {
                throw out_of_range(p_save_filename_, port_row(i, j), std::to_string(count),
                                   ui_language_);
            }
            c.set_port_count(j, static_cast<int>(count));
            tcontroller_n_ = static_cast<int>(i);
        }
        // Wiring goes on where the controller's lamps end, not on its last
        // port whatever that holds.
        cursor_to_last_used_port(static_cast<int>(i));
    }
}

// Keys, controllers and the grid; `grid` is where the grid file is read from.
void workspace::read_project(const fs::path& grid, const fs::path& patch) {
    read_project_keys();
    const auto rows = db_.get_int("p_canvas", "h");
    const auto cols = db_.get_int("p_canvas", "w");
    if (rows < 0 || cols < 0 || rows * cols > kMaxGridCells) {
        throw out_of_range(p_save_filename_, "p_canvas",
                           std::to_string(rows) + " x " + std::to_string(cols), ui_language_);
    }
    read_controllers();
    build_grid(static_cast<int>(rows), static_cast<int>(cols));
    if (!grid.empty() && fs::exists(grid)) {
        load_grid_state(grid, patch);
    }
    history_.reset();
}

void workspace::open_p(const fs::path& cc_file, project_access access) {
    if (has_project()) {
        new_clear();
    }
    const fs::path file = fs::absolute(cc_file);
    frames_on_open_ = {};
    try {
        if (!fs::is_regular_file(file)) {
            throw project_error(fill(project_text::kNoProjectFile, ui_language_, {file.string()}));
        }
        // Before anything is read or changed: a second writer changes nothing.
        project_lock lock;
        if (access == project_access::writing) {
            lock = project_lock::take(file, program_, ui_language_);
        }
        p_savepath_ = file.parent_path();
        p_save_filename_ = file;
        lock_ = std::move(lock);
        if (access == project_access::writing) {
            db_.bind(file);
            check_tables(db_.db(), file, ui_language_);
            // A change cut short by a crash is finished first, so the project
            // reads as it was after it.
            finish_interrupted_step(db_.db(), p_savepath_);
            forget_undo_states();  // states of an earlier run must not be reachable by undo
            {
                // One read transaction for every key: a hundred small reads
                // would each take and drop the file's lock. It only reads, so
                // it ends by rolling back, as the read-only open's does.
                sqlite_transaction reading(db_.db());
                read_project(grid_file(p_savepath_));
            }
            // The frame file and its counters agree before anything reads them.
            frames_on_open_ = check_frames_on_open(
                {db_.db(), p_savepath_, frame_grid(grid_.rows(), grid_.cols())}, counters_);
        } else {
            db_.bind(file, open_mode::read_only);
            check_tables(db_.db(), file, ui_language_);
            // One read transaction for the keys and the grid file: no writer
            // can store a step between the two.
            sqlite_transaction snapshot(db_.db());
            const pending_step_view view(db_.db(), p_savepath_);
            const fs::path grid = grid_file(p_savepath_);
            read_project(view.removes(grid) ? fs::path() : view.resolve(grid), view.patch_of(grid));
            // The frames as the next writer will count them; nothing is mended here.
            inspect_frames(p_savepath_, frame_grid(grid_.rows(), grid_.cols()), counters_);
        }
    } catch (const project_busy&) {
        new_clear();
        throw;
    } catch (const project_error&) {
        new_clear();
        throw;
    } catch (const std::exception& e) {
        // A project that failed to open is not bound: nothing may save over it.
        const std::string cause = project_text::cause_of(e, ui_language_);
        new_clear();
        throw project_error(fill(project_text::kCannotOpen, ui_language_, {file.string(), cause}));
    }
}

workspace::project_switch workspace::switch_project(const fs::path& cc_file) {
    const fs::path previous = p_save_filename_;
    project_switch result;
    try {
        new_clear();
        open_p(cc_file);
        return result;
    } catch (const std::exception&) {
        result.failure = std::current_exception();
    }
    if (!previous.empty()) {
        try {
            open_p(previous);
        } catch (const std::exception&) {
            result.reopen_failure = std::current_exception();
        }
    }
    return result;
}

void workspace::close_project() {
    exit_save();
    new_clear();
}

}  // namespace pixora
