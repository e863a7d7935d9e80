#include <string>

#include "editing/workspace.h"
#include "frames/frame_check.h"
#include "project/project_paths.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxControllers = 100000;
constexpr int kMaxSlotsPerPort = 65536;

std::string port_row(std::size_t controller, int port) {
    return "c" + std::to_string(controller) + "p" + std::to_string(port);
}

void require(bool ok, const fs::path& file, const std::string& what) {
    if (!ok) {
        throw project_error(file.string() + " is damaged: " + what);
    }
}

}  // namespace

void workspace::forget_undo_states() {
    if (!p_savepath_.empty()) {
        remove_undo_files(p_savepath_);
    }
    portlist_n_ = 0;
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
    db_.FormDestroy();
    // Without a project bound, a later save cannot overwrite the previous one
    // with the empty model.
    p_save_filename_.clear();
    p_savepath_.clear();
    z_new_ = z_Tcontroll_vcall{};
    ic_ = controller_class_ic_c{};
    tcontroller_name_.clear();
}

void workspace::new_dxf_clear() {
    free_project_objects(true);
}

void workspace::bind_new_project(const fs::path& folder, const fs::path& file) {
    p_savepath_ = folder;
    p_save_filename_ = file;
    db_.set_mov_dabase(file);
    forget_undo_states();
}

void workspace::read_project_keys() {
    const auto key = [this](const char* k) { return db_.get_int("config", k); };
    const auto as_int = [&](const char* k) { return static_cast<std::int32_t>(key(k)); };
    counters_.rgb_TotalFrames = key("rgb_TotalFrames");
    counters_.w_TotalFrames = key("w_TotalFrames");
    counters_.y_TotalFrames = key("y_TotalFrames");
    counters_.z_TotalFrames = key("z_TotalFrames");
    z_new_.port_nmax_t = as_int("port_nmax_t");
    z_new_.port_nmax = as_int("port_nmax");
    z_new_.port_n = as_int("port_n");
    z_new_.RGB_Class = as_int("RGB_Class");
    z_new_.maxr = as_int("maxr");
    z_new_.maxg = as_int("maxg");
    z_new_.maxb = as_int("maxb");
    z_new_.maxw = as_int("maxw");
    z_new_.rgb_ord = as_int("rgbw_ord");
    ic_.controller_id = as_int("controller_id");
    ic_.icn = as_int("icn");
    ic_.ff_chip = as_int("ff_chip");
    ic_.ic_type_name = db_.get_datbase_zd_txt_s("config", "ic_type");
    tcontroller_name_ = db_.get_datbase_zd_txt_s("config", "controller_type");
    const auto& f = p_save_filename_;
    require(z_new_.port_n >= 1 && z_new_.port_n <= kMaxPorts, f, "port_n out of range");
    require(z_new_.port_nmax_t >= 1 && z_new_.port_nmax_t <= kMaxSlotsPerPort, f,
            "port_nmax_t out of range");
    require(z_new_.RGB_Class >= 0 && z_new_.RGB_Class <= 2, f, "RGB_Class out of range");
}

void workspace::read_controllers() {
    const std::int64_t n = db_.get_int("config", "Tcontroller_all");
    require(n >= 0 && n <= kMaxControllers, p_save_filename_, "Tcontroller_all out of range");
    for (std::int64_t i = 0; i < n; ++i) {
        add_tcontroller(true);
        TController_Class& c = *controllers_[static_cast<std::size_t>(i)];
        for (int j = 0; j < z_new_.port_n; ++j) {
            const std::int64_t count = db_.get_int("TController", port_row(i, j));
            require(count >= 0 && count <= z_new_.port_nmax_t, p_save_filename_,
                    "lamp count of " + port_row(i, j) + " out of range");
            c.set_port_count(j, static_cast<int>(count));
            tcontroller_n_ = static_cast<int>(i);
        }
        // Wiring goes on where the controller's lamps end, not on its last
        // port whatever that holds.
        cursor_to_last_used_port(static_cast<int>(i));
    }
}

void workspace::open_p(const fs::path& cc_file) {
    const fs::path file = fs::absolute(cc_file);
    p_savepath_ = file.parent_path();
    p_save_filename_ = file;
    forget_undo_states();  // states of an earlier run must not be reachable by undo
    try {
        db_.set_mov_dabase(file);
        read_project_keys();
        const auto rows = db_.get_int("p_canvas", "h");
        const auto cols = db_.get_int("p_canvas", "w");
        require(rows >= 0 && cols >= 0 && rows * cols <= kMaxGridCells, file,
                "grid size out of range");
        read_controllers();
        build_grid(static_cast<int>(rows), static_cast<int>(cols));
        if (fs::exists(grid_file(p_savepath_))) {
            load_grid_state(grid_file(p_savepath_));
        }
        frames_on_open_ =
            check_frames_on_open({db_.db(), p_savepath_, frame_grid(rows, cols)}, counters_);
    } catch (...) {
        // A project that failed to open is not bound: nothing may save over it.
        new_clear();
        throw;
    }
}

void workspace::exit_save() {
    if (!has_project()) {
        return;
    }
    db_.set_mov_dabase(p_save_filename_);
    sqlite_transaction tx(db_.db());
    db_.set_int("config", "rgb_TotalFrames", counters_.rgb_TotalFrames);
    db_.set_int("config", "w_TotalFrames", counters_.w_TotalFrames);
    db_.set_int("config", "y_TotalFrames", counters_.y_TotalFrames);
    db_.set_int("config", "z_TotalFrames", counters_.z_TotalFrames);
    db_.set_text("config", "Tcontroller_all", std::to_string(controllers_.size()));
    db_.set_text("config", "port_n", std::to_string(z_new_.port_n));
    db_.set_text("config", "port_nmax", std::to_string(z_new_.port_nmax));
    db_.set_text("config", "port_nmax_t", std::to_string(z_new_.port_nmax_t));
    db_.del_recoder("TController");
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        for (int j = 0; j < kMaxPorts; ++j) {
            db_.insert_datbase_jl_3("TController", "variable", port_row(i, j), "content",
                                    std::to_string(controllers_[i]->get_port_reality_count(j)));
        }
    }
    tx.commit();
    // The grid file is written after every edit; rewriting it here keeps it in
    // step with the counts just saved after an undo or redo loaded another state.
    if (fs::exists(grid_file(p_savepath_))) {
        grid_.save_to_file(grid_file(p_savepath_));
    }
}

void workspace::close_project() {
    exit_save();
    new_clear();
}

}  // namespace pixora
