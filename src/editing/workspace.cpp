#include "editing/workspace.h"

#include <system_error>

#include "layout/geometry.h"
#include "project/project_paths.h"

namespace pixora {

namespace fs = std::filesystem;

workspace::workspace(workspace_events* events) : events_(events ? events : &no_events_) {
    create_step();
    start_ini();
}

workspace::~workspace() {
    // Undo states belong to one run of the program.
    forget_undo_states();
}

void workspace::create_step() {
    design_tools_ = std::make_unique<Tc_state>();
    preview_tools_ = std::make_unique<Tc_state>();
    z_canvas_class c;
    c.w_width = surface_w_;
    c.w_height = surface_h_;
    design_surface_.set_canvas(c);
    preview_surface_.set_canvas(c);
    grid_ = lamp_grid();
    grid_.set_p_zcanvas(design_surface_.get_canvas());
    grid_.set_bakdot();
    grid_.forget_changes();
}

void workspace::start_ini() {
    tcontroller_n_ = 0;
    controllers_.clear();
    select_dot_.clear();
    select_dot_.push_back(std::make_unique<TController_Class>(1, 0, 0));
    select_dot_.push_back(std::make_unique<TController_Class>(1, 0, 0));
    events_->controllers_reset();
}

void workspace::set_design_surface(float width, float height) {
    surface_w_ = width;
    surface_h_ = height;
    resize_step();
}

void workspace::resize_step() {
    auto c = design_surface_.get_canvas();
    c.w_width = surface_w_;
    c.w_height = surface_h_;
    design_surface_.set_canvas(c);
    // A new window size keeps the zoom and centres the grid again.
    c = centred_on_surface(design_surface_.get_canvas());
    design_surface_.set_canvas(c);
    grid_.set_p_zcanvas(c);
    // The full rebuild forgets every lamp's address and colour; the
    // controllers still hold them, so renumbering writes them back.
    grid_.set_bakdot_ele();
    tcontroller_cyc_zpbackdot();
    grid_.place_cells();
}

// Only the view changes: the zoom and the origin, never a lamp.
void workspace::fit_design_view() {
    design_surface_.set_canvas(fitted_to_surface(design_surface_.get_canvas()));
    grid_.set_p_zcanvas(design_surface_.get_canvas());
    grid_.place_cells();
}

lamp_grid workspace::make_grid(int rows, int cols) const {
    TP_data holder = design_surface_;
    auto c = holder.get_canvas();
    c.h = rows;
    c.w = cols;
    c.cir_size = 2;
    c.jiange = 3;
    c.suofang = 1.0;
    holder.set_canvas(c);
    lamp_grid grid;
    grid.set_p_zcanvas(holder.get_canvas());
    grid.set_bakdot();
    return grid;
}

void workspace::build_grid(int rows, int cols) {
    grid_ = make_grid(rows, cols);
    grid_.forget_changes();
    design_surface_.set_canvas(grid_.get_p_zcanvas());
    preview_surface_.set_canvas(grid_.get_p_zcanvas());
}

bool workspace::load_language() {
    std::string code;
    try {
        code = settings_.get_filed("config", "lag");
    } catch (const std::exception&) {
        // Unreadable settings start the program as if no language were stored.
    }
    ui_language_ = language_from_code(code);
    return code == "cn" || code == "en" || code == "big";
}

void workspace::set_language(language l) {
    ui_language_ = l;
    settings_.updat_sqlite("lag", language_code(l));
}

// The controller count reaches the project with the step that stores the
// layout, not once per controller as controllers are made.
void workspace::controller_created(int index, int ports) {
    events_->controller_added(index, ports);
}

void workspace::add_tcontroller(bool opening) {
    const int count = static_cast<int>(controllers_.size());
    if (tcontroller_n_ < count - 1) {
        ++tcontroller_n_;
        controllers_[tcontroller_n_ - 1]->set_fill_cursor(tcontroller_n_, 0, 0);
    } else {
        controllers_.push_back(
            TController_Class::Create_2(count, opening, params_.port_c, params_.slots_per_port,
                                        params_.port_nmax, params_.port_n, this));
        tcontroller_n_ = count;
    }
}

void workspace::append_controller() {
    const int keep = tcontroller_n_;
    const int count = static_cast<int>(controllers_.size());
    controllers_.push_back(TController_Class::Create_2(count, false, params_.port_c,
                                                       params_.slots_per_port, params_.port_nmax,
                                                       params_.port_n, this));
    tcontroller_n_ = keep;
}

void workspace::remove_controller(int index) {
    controllers_.erase(controllers_.begin() + index);
    tcontroller_n_ = std::min(tcontroller_n_, static_cast<int>(controllers_.size()) - 1);
    tcontroller_n_ = std::max(tcontroller_n_, 0);
    events_->controller_removed(index);
}

// New lamps continue after the last lamp of the last controller: the rule a
// project is opened with, so copy, cut, undo and redo agree with it.
void workspace::set_controller_last() {
    if (controllers_.empty()) {
        return;
    }
    tcontroller_n_ = static_cast<int>(controllers_.size()) - 1;
    cursor_to_last_used_port(tcontroller_n_);
}

void workspace::cursor_to_last_used_port(int index) {
    TController_Class& c = *controllers_.at(static_cast<std::size_t>(index));
    int port = 0;
    for (int p = c.get_port_n() - 1; p > 0; --p) {
        if (c.get_port_reality_count(p) > 0) {
            port = p;
            break;
        }
    }
    c.set_fill_cursor(index + 1, port, c.get_port_reality_count(port));
}

void workspace::tcontroller_cyc_zpbackdot() {
    renumber_controllers(controllers_, [this](const z_back_array_class& rec) {
        if (grid_.contains(rec.dot_true.h, rec.dot_true.w)) {
            grid_.set_item(rec.dot_true.h, rec.dot_true.w, rec);
        }
    });
}

void workspace::load_grid_state(const fs::path& file, const fs::path& patch) {
    grid_.load_to_file(file, *this, patch);
    grid_.forget_changes();
    // A loaded grid starts unselected; the selection named lamps of the old one.
    select_dot_[0] = std::make_unique<TController_Class>(1, 0, 0);
    settle_port_counts();
    set_controller_last();
}

void workspace::settle_port_counts() {
    // A loaded grid is the truth: a port holds as many lamps as its filled
    // slots, so that new lamps continue right after the last one instead of
    // leaving a run of empty pixels in the cable.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        TController_Class& c = *controllers_[i];
        for (int p = 0; p < c.get_port_n(); ++p) {
            int count = 0;
            for (int k = c.get_port_count(p) - 1; k >= 0; --k) {
                if (!c.item_ref(p, k).is_empty_slot()) {
                    count = k + 1;
                    break;
                }
            }
            c.set_port_count(p, count);
        }
        const lamp_address now = c.fill_cursor();
        if (now.port_n >= 0 && now.port_n < c.get_port_n()) {
            c.set_fill_cursor(static_cast<int>(i) + 1, now.port_n,
                              c.get_port_reality_count(now.port_n));
        }
    }
}

}  // namespace pixora
