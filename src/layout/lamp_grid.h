// The lamp grid: one cell record per grid position plus the geometry of the
// surface it is drawn on. Positions cells for zoom and scroll, hit-tests,
// draws, zooms about a point, reads and writes the grid file and rebuilds the
// controllers from the addresses its cells carry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "layout/bitmap_view.h"
#include "layout/changed_cell.h"
#include "layout/controller_params.h"
#include "layout/error.h"
#include "layout/line_draw.h"
#include "layout/records.h"
#include "layout/renumber.h"

namespace pixora {

// Largest grid the program holds in memory (16.7 million cells, 1 GiB of records).
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 24;

// A grid of more cells than kMaxGridCells, or of a negative size.
class grid_too_large : public error {
  public:
    using error::error;
};

// What the grid needs from the owner of the controllers to rebuild them.
class grid_controller_host {
  public:
    virtual ~grid_controller_host() = default;
    virtual controller_list& controllers() = 0;
    virtual const project_params& params() const = 0;
    // Appends a controller made as a new project makes one.
    virtual void append_controller() = 0;
    // Removes the controller at `index` with its tree entry.
    virtual void remove_controller(int index) = 0;
};

class lamp_grid {
  public:
    void set_p_zcanvas(const z_canvas_class& canvas) { p_zcanvas = canvas; }
    const z_canvas_class& get_p_zcanvas() const { return p_zcanvas; }

    // Resizes to the canvas's h x w (keeping cells inside the old bounds),
    // centres on the surface and runs the full rebuild. Throws grid_too_large.
    void set_bakdot();
    void set_bakdot_ele();
    // Places every cell for the canvas's zoom and scroll. A pure scroll since
    // the last call only updates the display flags that change, so panning a
    // huge grid costs its rows and columns, not its cells.
    void place_cells();
    void set_jiuzhong(point_i centre);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool contains(std::int64_t row, std::int64_t col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }
    void set_item(std::int64_t row, std::int64_t col, const z_back_array_class& cell);
    const z_back_array_class& get_arrayback_dot(std::int64_t row, std::int64_t col) const;
    z_back_array_class& cell(std::int64_t row, std::int64_t col);
    // For writers of view state only (the preview colour), which may run on
    // several threads at once: not taken as an edit of the layout.
    z_back_array_class& view_cell(std::int64_t row, std::int64_t col);
    const std::vector<z_back_array_class>& cells() const { return cells_; }

    // Edits since the last forget_changes(): the cells whose layout content
    // differs now, in index order with their records from then. Every write
    // through set_item and cell() and every rebuild is noted, so an edit
    // costs the cells it touched. The records are the grid's own: they hold
    // until the next forget_changes() or revert_changes().
    std::vector<cell_change> changed_cells() const;
    // The present content is the stored state from now on.
    void forget_changes();
    // Back to the layout content of the last forget_changes().
    void revert_changes();
    // Steps across an undo state (see grid_delta.h), then rebuilds the
    // controllers from the addresses, as loading a state does.
    void step_across(std::span<const std::uint8_t> delta, const std::filesystem::path& file,
                     grid_controller_host& host);

    mouse_infoClass get_mouse_info(point_i p) const;
    mouse_infoClass get_mouse_info_set(point_i p) const;
    mouse_infoClass get_select_mouse_info(point_i p) const;

    // Zooms about p to z; returns the new left_top for the canvas holder.
    point_i set_suof_toplP(point_i p, double z);
    mouse_infoClass last_zoom_cell() const { return m_info; }
    double get_old_suofang() const { return old_suofang; }

    void display_bakdot(const bitmap_view& bmp, argb colour, int operat_type) const;
    // Lines clipped to this grid's own surface.
    void DrawLine(const bitmap_view& bmp, point_i a, point_i b, argb colour) const;

    // Writes the grid file (see write_grid_file: the caller stages it).
    void save_to_file(const std::filesystem::path& path) const;
    // Loads the cells (with `patch`, a grid file patch still to be written
    // into the file, when given), then rebuilds the controllers from their
    // addresses. A file of another length, an address outside the project's
    // ports or an address held by two lamps throws grid_file_error and
    // changes nothing.
    void load_to_file(const std::filesystem::path& path, grid_controller_host& host,
                      const std::filesystem::path& patch = {});
    void zpbackdot_cyc_tcontroller(grid_controller_host& host);

  private:
    std::size_t index(std::int64_t row, std::int64_t col) const;
    void check(std::int64_t row, std::int64_t col) const;
    void draw_square(const bitmap_view& bmp, point_f centre, argb colour) const;
    // First row and column whose centre lies within the tolerances of p,
    // for pointers at most `reach` before the grid's origin.
    mouse_infoClass nearest_within(point_i p, double reach, double row_tol, double col_tol) const;
    void draw_cell(const bitmap_view& bmp, const z_back_array_class& cell, argb colour,
                   int operat_type) const;
    void check_addresses(const std::vector<z_back_array_class>& cells, const project_params& params,
                         const std::filesystem::path& path) const;
    // Which rows and which columns the canvas shows; a cell is displayed when
    // both its row and its column are.
    std::vector<std::uint8_t> shown_rows() const;
    std::vector<std::uint8_t> shown_cols() const;
    void place_all_cells();
    void update_display(const std::vector<std::uint8_t>& rows,
                        const std::vector<std::uint8_t>& cols);
    // Called by everything that may write cells other than through placement.
    void forget_placement() { placed_.valid = false; }
    // Before a cell's record may change: keeps its record of the stored state.
    void note_change(std::size_t i);
    // Before every cell may change.
    void note_whole_change();

    // What the last placement was computed for.
    struct placement {
        bool valid = false;
        z_canvas_class shape;  // the canvas without its scroll
        std::vector<std::uint8_t> rows;
        std::vector<std::uint8_t> cols;
    };

    double old_suofang = 1.0;
    mouse_infoClass m_info;
    z_canvas_class p_zcanvas;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<z_back_array_class> cells_;  // row-major
    placement placed_;
    // The stored state of the cells written since the last forget_changes().
    std::vector<std::uint8_t> noted_;  // per cell: its record is in before_
    std::vector<changed_cell> before_;
    bool whole_noted_ = false;  // every cell may have changed: whole_before_ holds them
    std::vector<z_back_array_class> whole_before_;
};

}  // namespace pixora
