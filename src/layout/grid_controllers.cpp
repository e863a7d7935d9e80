/*
 * Loads, checks and saves the lamp grid, and rebuilds the controllers' port slots from it.
 * load_to_file reads the file and applies an optional patch. It then checks every address, first
 * its range and then its uniqueness, before any member changes. Only after that does it replace
 * cells_, restamp each cell's dot_true from its position and call zpbackdot_cyc_tcontroller. That
 * rebuild blanks the existing slots, writes each addressed cell into the slot its address names,
 * and sizes the controller list to the highest tcontoller_n.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "layout/grid_delta.h"
#include "layout/grid_file.h"
#include "layout/lamp_grid.h"

namespace pixora {

namespace {

// Builds a problem for the k-th cell of a row-major grid: with cols 10, k 23 is row 2, column 3;
// cols must not be zero.
grid_file_problem lamp_problem(grid_file_problem::kind what, const std::filesystem::path& path,
                               std::size_t k, int cols, const lamp_address& a) {
    grid_file_problem p;
    p.what = what;
    p.file = path;
    p.row = static_cast<std::int64_t>(k / cols);
    p.col = static_cast<std::int64_t>(k % cols);
    p.address = a;
    return p;
}

// Two lamps with one address would share one port slot: the rebuild would
// keep one and the other would vanish from its port while its cell stays.
void check_unique(const std::vector<z_back_array_class>& cells, const std::filesystem::path& path,
                  int cols) {
    // Pairs of packed address and cell index; sorting puts equal addresses side by side, so one
    // pass finds a duplicate.
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& a = cells[k].t_array_num;
        if (a.is_set()) {
            // With (1, 2, 3) the key is 1<<24 | 2<<20 | 3 = 18874371; this runs after
            // check_addresses has bounded port_n and pix.
            const std::uint64_t key = (std::uint64_t(a.tcontoller_n) << 24) |
                                      (std::uint64_t(a.port_n) << 20) | std::uint64_t(a.pix);
            keys.emplace_back(key, k);
        }
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].first == keys[i - 1].first) {
            // Equal keys sort by index, so keys[i - 1] is the cell earlier in the file and fills
            // first_row and first_col.
            auto p = lamp_problem(grid_file_problem::kind::address_twice, path, keys[i].second,
                                  cols, cells[keys[i].second].t_array_num);
            p.first_row = static_cast<std::int64_t>(keys[i - 1].second / cols);
            p.first_col = static_cast<std::int64_t>(keys[i - 1].second % cols);
            throw grid_file_error(p);
        }
    }
}

}  // namespace

void lamp_grid::save_to_file(const std::filesystem::path& path) const {
    write_grid_file(path, cells_);
}

void lamp_grid::check_addresses(const std::vector<z_back_array_class>& cells,
                                const project_params& params,
                                const std::filesystem::path& path) const {
    // Controllers are numbered densely; a number far beyond the lamp count can
    // only come from a damaged file and would allocate controllers without end.
    const auto addressed = std::count_if(cells.begin(), cells.end(),
                                         [](const auto& c) { return c.t_array_num.is_set(); });
    // With 3 addressed lamps the highest controller number accepted is 1027.
    const std::int64_t max_controller = addressed + 1024;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& a = cells[k].t_array_num;
        if (!a.is_set()) {
            continue;
        }
        // Controller numbers start at 1; port_n and pix are zero-based and must stay below the
        // project's port_n and slots_per_port.
        if (a.tcontoller_n < 1 || a.tcontoller_n > max_controller || a.port_n < 0 ||
            a.port_n >= params.port_n || a.pix < 0 || a.pix >= params.slots_per_port) {
            auto p = lamp_problem(grid_file_problem::kind::address_outside, path, k, cols_, a);
            p.ports = params.port_n;
            p.slots = params.slots_per_port;
            throw grid_file_error(p);
        }
    }
    check_unique(cells, path, cols_);
}

void lamp_grid::load_to_file(const std::filesystem::path& path, grid_controller_host& host,
                             const std::filesystem::path& patch) {
    // Every throw before forget_placement leaves the old cells and controllers untouched.
    auto loaded = read_grid_file(path, rows_, cols_);
    if (!patch.empty()) {
        apply_grid_patch(read_whole_file(patch), loaded, patch);
    }
    check_addresses(loaded, host.params(), path);
    forget_placement();
    note_whole_change();
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        // A cell's coordinates are its place in the file, whatever the record says.
        loaded[k].dot_true = {static_cast<std::int64_t>(k / cols_),
                              static_cast<std::int64_t>(k % cols_)};
    }
    cells_ = std::move(loaded);
    place_cells();
    zpbackdot_cyc_tcontroller(host);
}

void lamp_grid::zpbackdot_cyc_tcontroller(grid_controller_host& host) {
    auto& list = host.controllers();
    const auto& params = host.params();
    const z_back_array_class blank = empty_slot();
    for (auto& c : list) {
        // Only ports and slots that both the project and the controller have are blanked; the
        // reality count is read first and written back as the port count.
        for (int p = 0; p < std::min(params.port_n, c->get_port_n()); ++p) {
            const int count = c->get_port_reality_count(p);
            const int slots = std::min<int>(params.slots_per_port, c->get_port_count(p));
            for (int k = 0; k < slots; ++k) {
                c->set_item(p, k, blank);
            }
            c->set_port_count(p, count);
        }
    }
    int highest = 0;
    for (const auto& cell : cells_) {
        const auto& a = cell.t_array_num;
        if (!a.is_set()) {
            continue;
        }
        highest = std::max(highest, a.tcontoller_n);
        // A cell with tcontoller_n 3 on a list of one appends two controllers.
        while (static_cast<int>(list.size()) < highest) {
            host.append_controller();
        }
        // The list index is tcontoller_n minus one.
        list[a.tcontoller_n - 1]->set_item(a.port_n, a.pix, cell);
    }
    // With no addressed lamp the first controller stays, as in a new project.
    const int keep = std::max(highest, std::min<int>(1, static_cast<int>(list.size())));
    // Removing from the end keeps lower indices in place; with highest 2 and four controllers,
    // indices 3 and then 2 go.
    for (int i = static_cast<int>(list.size()) - 1; i >= keep; --i) {
        host.remove_controller(i);
    }
}

}  // namespace pixora
