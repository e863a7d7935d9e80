// The UI-free owner of an open project: controllers, lamp grid, canvas
// geometry, tool states, selection and clipboard buffers, controller
// parameters, frame counters and the project's files. The main window holds
// one and forwards every operation to it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frames/frame_check.h"
#include "frames/frame_counters.h"
#include "layout/Tp_back_dot.h"
#include "layout/controller.h"
#include "layout/controller_params.h"
#include "layout/renumber.h"
#include "layout/tc_state.h"
#include "layout/tp_data.h"
#include "layout/wiring_lines.h"
#include "project/TMy_sqlite.h"
#include "project/language.h"
#include "project/settings_db.h"

namespace pixora {

// What the window hears from the owner of the project.
class workspace_events {
  public:
    virtual ~workspace_events() = default;
    virtual void controller_added(int index, int ports) {}
    virtual void controller_removed(int index) {}
    virtual void controllers_reset() {}
};

class project_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class workspace : private controller_observer, private grid_controller_host {
  public:
    explicit workspace(workspace_events* events = nullptr);
    ~workspace() override;
    workspace(const workspace&) = delete;
    workspace& operator=(const workspace&) = delete;

    // Start-up: creation step (defaults, a 4 x 4 grid), language, start_ini.
    void create_step();
    void start_ini();
    // Size of the design surface in pixels; re-runs the resize step.
    void set_design_surface(float width, float height);
    void resize_step();

    language lag() const { return lag_; }
    void load_language();
    void set_language(language l);               // stored in the settings at once
    void use_language(language l) { lag_ = l; }  // for this run only

    // Project lifecycle.
    bool has_project() const { return !p_save_filename_.empty(); }
    void new_clear();
    void new_dxf_clear();
    void open_p(const std::filesystem::path& cc_file);
    void exit_save();
    void close_project();  // save, then forget the project and its undo files

    // Controllers.
    void add_tcontroller(bool opening);
    void set_controller_last();
    // Moves controller `index`'s fill cursor to the end of its last port that
    // holds lamps (port 0 when it has none).
    void cursor_to_last_used_port(int index);
    void tcontroller_cyc_zpbackdot();
    // Writes the grid, keeping the previous state as the next numbered undo file.
    void insert_tcontroller_list();
    // Replaces the grid with a saved state and rebuilds the controllers from it.
    void load_grid_state(const std::filesystem::path& file);

    // Access for the editing tools and the windows.
    controller_list& TController() { return controllers_; }
    int& Tcontroller_N() { return tcontroller_n_; }
    Tp_back_dot& z_pbackdot() { return grid_; }
    TP_data& z_pdata() { return z_pdata_; }
    TP_data& hy_z_pdata() { return hy_z_pdata_; }
    Tc_state& p_state() { return *p_state_; }
    Tc_state& hy_p_state() { return *hy_p_state_; }
    controller_list& Select_dot() { return select_dot_; }
    std::unique_ptr<TController_Class>& copy_dot() { return copy_dot_; }
    z_Tcontroll_vcall& z_new() { return z_new_; }
    controller_class_ic_c& controller_class_ic() { return ic_; }
    std::string& Tcontroller_name() { return tcontroller_name_; }
    frame_counters& counters() { return counters_; }
    // What opening the project found wrong with its frames and mended.
    const frames_check& frames_on_open() const { return frames_on_open_; }
    int portlist_n() const { return portlist_n_; }
    void set_portlist_n(int n) { portlist_n_ = n; }
    const std::filesystem::path& p_savepath() const { return p_savepath_; }
    const std::filesystem::path& p_save_filename() const { return p_save_filename_; }
    TMy_sqlite& project_db() { return db_; }
    settings_db& settings() { return settings_; }
    wiring_lines& wiring() { return wiring_; }

    // Binds a freshly created project (used by the new-project confirm).
    void bind_new_project(const std::filesystem::path& folder, const std::filesystem::path& file);
    // Sets grid size and default geometry on both canvases and builds the grid.
    void build_grid(int rows, int cols);

  private:
    // controller_observer
    void controller_created(int index, int ports) override;
    // grid_controller_host
    controller_list& controllers() override { return controllers_; }
    const z_Tcontroll_vcall& params() const override { return z_new_; }
    void append_controller() override;
    void remove_controller(int index) override;
    void store_controller_count(int count) override;

    void free_project_objects(bool keep_clipboard);
    void settle_port_counts();
    void store_int(const char* key, std::int64_t value);
    void read_project_keys();
    void read_controllers();
    void forget_undo_states();

    workspace_events* events_;
    workspace_events no_events_;
    TMy_sqlite db_;
    settings_db settings_;
    language lag_ = language::cn;

    controller_list controllers_;
    int tcontroller_n_ = 0;
    controller_list select_dot_;
    std::unique_ptr<TController_Class> copy_dot_;
    Tp_back_dot grid_;
    wiring_lines wiring_;
    TP_data z_pdata_;
    TP_data hy_z_pdata_;
    std::unique_ptr<Tc_state> p_state_;
    std::unique_ptr<Tc_state> hy_p_state_;
    float surface_w_ = 1024;
    float surface_h_ = 768;

    z_Tcontroll_vcall z_new_;
    controller_class_ic_c ic_;
    std::string tcontroller_name_;
    frame_counters counters_;
    frames_check frames_on_open_;
    int portlist_n_ = 0;
    std::filesystem::path p_savepath_;
    std::filesystem::path p_save_filename_;
};

}  // namespace pixora
