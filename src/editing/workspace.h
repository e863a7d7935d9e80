// The UI-free owner of an open project: controllers, lamp grid, canvas
// geometry, tool states, selection and clipboard buffers, controller
// parameters, frame counters and the project's files. The main window holds
// one and forwards every operation to it.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/undo_history.h"
#include "frames/frame_check.h"
#include "frames/frame_counters.h"
#include "layout/controller.h"
#include "layout/controller_params.h"
#include "layout/lamp_grid.h"
#include "layout/renumber.h"
#include "layout/tc_state.h"
#include "layout/tp_data.h"
#include "layout/wiring_lines.h"
#include "project/language.h"
#include "project/project_database.h"
#include "project/project_lock.h"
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

// A project that cannot be opened, stored or made; the message is in the
// interface language and names the file and the cause.
class project_error : public error {
  public:
    using error::error;
};

class project_step;
class sqlite_db;

// How a project is opened. A writer holds the project's lock for as long as
// it has the project open, finishes a change a crash cut short and removes
// the undo states of an earlier run. A reader takes no lock and changes no
// file: it reads the files of a change that was stored but not yet finished
// where the change left them.
enum class project_access { writing, reading };

// What a replacement of the whole layout (the DXF import) stores besides the
// layout itself: more files and keys of the same step.
struct layout_step_extras {
    std::function<void(project_step&)> files;
    std::function<void(sqlite_db&)> keys;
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
    // Shows the whole layout: the largest zoom at which it fits the design
    // surface, centred. The window does this when a layout is opened; the
    // command line keeps zoom 1, which its DXF export is measured at.
    void fit_design_view();
    void resize_step();

    language ui_language() const { return ui_language_; }
    // Reads the language stored in the settings. Returns false when none of
    // "cn", "en", "big" is stored there or the settings cannot be read; the
    // language is cn then.
    bool load_language();
    void set_language(language l);                       // stored in the settings at once
    void use_language(language l) { ui_language_ = l; }  // for this run only

    // Project lifecycle.
    bool has_project() const { return !p_save_filename_.empty(); }
    bool read_only() const { return has_project() && !lock_.held(); }
    // The name a second writer is told holds the project ("pixora", "pixora-cli wire").
    void set_program(std::string name) { program_ = std::move(name); }
    void new_clear();
    void new_dxf_clear();
    // Throws project_busy when another program has the project open for
    // writing, project_error when it cannot be read (the message names the
    // file and the cause); in every case nothing is changed and no project is
    // open afterwards.
    void open_p(const std::filesystem::path& cc_file,
                project_access access = project_access::writing);
    // Opens `cc_file` for writing in place of the open project. When it cannot
    // be opened, the project open before is opened again, so the user goes on
    // where they were; the failures are handed back, not thrown.
    struct project_switch {
        std::exception_ptr failure;         // why cc_file could not be opened
        std::exception_ptr reopen_failure;  // why the previous one could not be reopened
        bool opened() const { return !failure; }
    };
    project_switch switch_project(const std::filesystem::path& cc_file);
    // Stores the controller keys, the port counts and the frame counters, and
    // the grid when the layout on screen is not the stored one, as one step.
    void exit_save();
    void close_project();  // save, then forget the project and its undo files

    // Controllers.
    void add_tcontroller(bool opening);
    void set_controller_last();
    // Moves controller `index`'s fill cursor to the end of its last port that
    // holds lamps (port 0 when it has none).
    void cursor_to_last_used_port(int index);
    void tcontroller_cyc_zpbackdot();
    // Stores an edit: the grid and the keys of a save as one step, the new
    // state numbered for undo. Throws, leaving the stored project as it was.
    void insert_tcontroller_list();
    // Replaces the grid with a saved state and rebuilds the controllers from
    // it; the last controller becomes current. Nothing changes when the file
    // is refused.
    // `patch` is a grid file patch still to be written into the file.
    void load_grid_state(const std::filesystem::path& file,
                         const std::filesystem::path& patch = {});
    // Undo and redo through the states of this run; false at either end.
    bool undo_step() { return step_history(false); }
    bool redo_step() { return step_history(true); }
    const undo_history& history() const { return history_; }
    // Replaces the whole layout with `grid` (sized and placed on this
    // workspace's canvas) and `controllers`, stored as one step with
    // `extras`; the undo history starts again. On failure nothing changes.
    void replace_layout(lamp_grid grid, controller_list controllers, const project_params& params,
                        const frame_counters& counters, const layout_step_extras& extras);

    // Access for the editing tools and the windows.
    controller_list& TController() { return controllers_; }
    int& current_controller() { return tcontroller_n_; }
    lamp_grid& grid() { return grid_; }
    TP_data& design_surface() { return design_surface_; }
    TP_data& preview_surface() { return preview_surface_; }
    Tc_state& design_tools() { return *design_tools_; }
    Tc_state& preview_tools() { return *preview_tools_; }
    controller_list& Select_dot() { return select_dot_; }
    std::unique_ptr<TController_Class>& copy_dot() { return copy_dot_; }
    project_params& params() { return params_; }
    controller_class_ic_c& ic_choice() { return ic_; }
    std::string& model_name() { return tcontroller_name_; }
    frame_counters& counters() { return counters_; }
    // What opening the project found wrong with its frames and mended.
    const frames_check& frames_on_open() const { return frames_on_open_; }
    // The state on screen in the undo history (portlist_n).
    int portlist_n() const { return history_.position(); }
    const std::filesystem::path& p_savepath() const { return p_savepath_; }
    const std::filesystem::path& p_save_filename() const { return p_save_filename_; }
    project_database& project_db() { return db_; }
    settings_db& settings() { return settings_; }
    wiring_lines& wiring() { return wiring_; }

    // Binds a freshly created project, holding its lock (used by the
    // new-project confirm).
    void bind_new_project(const std::filesystem::path& folder, const std::filesystem::path& file,
                          project_lock lock);
    const std::string& program() const { return program_; }
    // Sets grid size and default geometry on both canvases and builds the grid.
    void build_grid(int rows, int cols);
    // The empty grid build_grid would make, without touching the workspace.
    lamp_grid make_grid(int rows, int cols) const;

  private:
    // controller_observer
    void controller_created(int index, int ports) override;
    // grid_controller_host
    controller_list& controllers() override { return controllers_; }
    const project_params& params() const override { return params_; }
    void append_controller() override;
    void remove_controller(int index) override;

    void free_project_objects(bool keep_clipboard);
    void settle_port_counts();
    void read_project_keys();
    void read_controllers();
    void read_project(const std::filesystem::path& grid, const std::filesystem::path& patch = {});
    void forget_undo_states();
    // One step: the grid file when cells are given (numbered for undo when a
    // state is given too) and the keys of a save, from the objects passed.
    struct stored_layout;
    void store(const stored_layout& what, const layout_step_extras& extras);
    bool layout_unsaved() const { return unsaved_ || !history_.on_stored_state(); }
    void step_across_state(int state);
    std::optional<std::vector<std::size_t>> cells_to_patch(
        const std::vector<cell_change>& changes) const;
    bool step_history(bool forward);

    workspace_events* events_;
    workspace_events no_events_;
    project_database db_;
    settings_db settings_;
    language ui_language_ = language::cn;

    controller_list controllers_;
    int tcontroller_n_ = 0;
    controller_list select_dot_;
    std::unique_ptr<TController_Class> copy_dot_;
    lamp_grid grid_;
    wiring_lines wiring_;
    TP_data design_surface_;
    TP_data preview_surface_;
    std::unique_ptr<Tc_state> design_tools_;
    std::unique_ptr<Tc_state> preview_tools_;
    float surface_w_ = 1024;
    float surface_h_ = 768;

    project_params params_;
    controller_class_ic_c ic_;
    std::string tcontroller_name_;
    frame_counters counters_;
    frames_check frames_on_open_;
    undo_history history_;
    bool unsaved_ = false;  // an edit on screen failed to be stored
    // The grid file holds edits that no undo state records (saved after a
    // failed store): the next store writes it whole.
    bool grid_file_off_history_ = false;
    std::string program_ = "pixora";
    project_lock lock_;
    std::filesystem::path p_savepath_;
    std::filesystem::path p_save_filename_;
};

}  // namespace pixora
