#include <algorithm>
#include <string>

#include "layout/Tp_back_dot.h"
#include "layout/grid_file.h"

namespace pixora {

void Tp_back_dot::save_to_file(const std::filesystem::path& path) const {
    write_grid_file(path, cells_);
}

void Tp_back_dot::check_addresses(const std::vector<z_back_array_class>& cells,
                                  const z_Tcontroll_vcall& params) const {
    // Controllers are numbered densely; a number far beyond the lamp count can
    // only come from a damaged file and would allocate controllers without end.
    const auto addressed = std::count_if(cells.begin(), cells.end(),
                                         [](const auto& c) { return c.t_array_num.is_set(); });
    const std::int64_t max_controller = addressed + 1024;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& a = cells[k].t_array_num;
        if (a.tcontoller_n == -1 || a.port_n == -1 || a.pix == -1) {
            continue;
        }
        if (a.tcontoller_n < 1 || a.tcontoller_n > max_controller || a.port_n < 0 ||
            a.port_n >= params.port_n || a.pix < 0 || a.pix >= params.port_nmax_t) {
            throw grid_file_error(
                "The lamp grid file is damaged: the lamp in row " + std::to_string(k / cols_) +
                ", column " + std::to_string(k % cols_) + " has the address (" +
                std::to_string(a.tcontoller_n) + ", " + std::to_string(a.port_n) + ", " +
                std::to_string(a.pix) + "), outside " + std::to_string(params.port_n) +
                " ports of " + std::to_string(params.port_nmax_t) + " lamps");
        }
    }
}

void Tp_back_dot::load_to_file(const std::filesystem::path& path, grid_controller_host& host) {
    auto loaded = read_grid_file(path, cells_.size());
    check_addresses(loaded, host.params());
    forget_placement();
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        // A cell's coordinates are its place in the file, whatever the record says.
        loaded[k].dot_true = {static_cast<std::int64_t>(k / cols_),
                              static_cast<std::int64_t>(k % cols_)};
        cells_[k] = loaded[k];
    }
    set_bakdot_fd();
    zpbackdot_cyc_tcontroller(host);
}

void Tp_back_dot::zpbackdot_cyc_tcontroller(grid_controller_host& host) {
    auto& list = host.controllers();
    const auto& params = host.params();
    const z_back_array_class blank = empty_slot();
    for (auto& c : list) {
        for (int p = 0; p < std::min(params.port_n, c->get_port_n()); ++p) {
            const int count = c->get_port_reality_count(p);
            const int slots = std::min<int>(params.port_nmax_t, c->get_port_count(p));
            for (int k = 0; k < slots; ++k) {
                c->set_item(p, k, blank);
            }
            c->set_port_count(p, count);
        }
    }
    int highest = 0;
    for (const auto& cell : cells_) {
        const auto& a = cell.t_array_num;
        if (a.tcontoller_n == -1 || a.port_n == -1 || a.pix == -1) {
            continue;
        }
        highest = std::max(highest, a.tcontoller_n);
        while (static_cast<int>(list.size()) < highest) {
            host.append_controller();
        }
        list[a.tcontoller_n - 1]->set_item(a.port_n, a.pix, cell);
    }
    // With no addressed lamp the first controller stays, as in a new project.
    const int keep = std::max(highest, std::min<int>(1, static_cast<int>(list.size())));
    for (int i = static_cast<int>(list.size()) - 1; i >= keep; --i) {
        host.remove_controller(i);
    }
    host.store_controller_count(static_cast<int>(list.size()));
}

}  // namespace pixora
