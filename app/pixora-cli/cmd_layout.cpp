// `wire`, `module`, `delete` and `tree`: the design canvas's jobs on a project.
#include <iostream>
#include <sstream>

#include "cli.h"
#include "editing/controller_tree.h"
#include "editing/modules.h"
#include "editing/selection.h"
#include "editing/wiring.h"
#include "editing/workspace.h"
#include "options.h"
#include "project_args.h"

namespace pixora::cli {

namespace {

// Splits text at commas and parses each piece as 0 to 1000000. Exactly count pieces must result,
// so "3,4" with count 2 gives {3,4}. Empty text yields no pieces and so fails, which is how a
// missing --size or --at is reported.
std::vector<long long> numbers(const std::string& text, std::size_t count,
                               const std::string& what) {
    std::vector<long long> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        out.push_back(parse_int(part, what, 0, 1000000));
    }
    if (out.size() != count) {
        throw usage_error(what + " needs " + std::to_string(count) +
                          " numbers separated by commas");
    }
    return out;
}

// Maps the four patterns to codes 1 to 4 in the order they are listed. The empty default stands
// only for a missing option, since get_choice offers no empty choice.
int pattern_code(const options& o) {
    const std::string p = o.get_choice("--pattern", {"s-rows", "s-cols", "z-rows", "z-cols"}, "");
    if (p.empty()) {
        throw usage_error("--pattern is required");
    }
    return p == "s-rows" ? 1 : p == "s-cols" ? 2 : p == "z-rows" ? 3 : 4;
}

walk_corner corner(const options& o) {
    const std::string c = o.get_choice("--corner", {"lt", "rt", "lb", "rb"}, "");
    if (c.empty()) {
        throw usage_error("--corner is required");
    }
    // lt, rt, lb and rb map to the four walk corners; any other text never reaches here because
    // get_choice limits the choices.
    return c == "lt"   ? walk_corner::left_top
           : c == "rt" ? walk_corner::right_top
           : c == "lb" ? walk_corner::left_bottom
                       : walk_corner::right_bottom;
}

// The inclusive block TOP,LEFT,BOTTOM,RIGHT, checked against the grid.
cell_block block(const options& o, const workspace& ws) {
    const auto b = o.get("--block");
    if (!b) {
        throw usage_error("--block TOP,LEFT,BOTTOM,RIGHT is required");
    }
    // The four values are TOP,LEFT,BOTTOM,RIGHT, inclusive. Negatives are already refused by
    // numbers, and the check below needs top <= bottom, left <= right and the far corner inside
    // the grid.
    const auto v = numbers(*b, 4, "--block");
    const auto& g = const_cast<workspace&>(ws).grid();
    if (v[0] > v[2] || v[1] > v[3] || v[2] >= g.rows() || v[3] >= g.cols()) {
        throw usage_error("--block " + *b + " is not inside the " + std::to_string(g.rows()) +
                          " x " + std::to_string(g.cols()) + " grid");
    }
    // Bottom and right become exclusive ends: "0,0,9,19" on a 10 x 20 grid returns {0,0,10,20}.
    return {v[0], v[1], v[2] + 1, v[3] + 1};
}

// As the canvas does after an edit: the tree, then the edit stored as one step.
void finish_edit(workspace& ws) {
    re_tree(ws);
    ws.insert_tcontroller_list();
}

}  // namespace

// Pattern and corner are parsed before the project is opened; the block is parsed after, because
// it is checked against that project's grid.
int run_wire(const args& a) {
    const options o(a, {"--pattern", "--corner", "--block"}, {});
    const int code = pattern_code(o);
    const walk_corner c = corner(o);
    auto ws = open_project_arg(o, 0, "wire");
    const cell_block b = block(o, *ws);
    // Passes the block as its top-left cell and its exclusive bottom-right end.
    run_add_worker(*ws, code, c, {b.top, b.left}, {b.bottom, b.right});
    finish_edit(*ws);
    return 0;
}

int run_module(const args& a) {
    const options o(a, {"--size", "--pattern", "--corner", "--at"}, {"--own-port"});
    module_settings s;
    // A missing --size becomes an empty string, which numbers rejects; the same holds for --at
    // below.
    const auto size = numbers(o.get("--size").value_or(""), 2, "--size");
    s.rows = static_cast<int>(size[0]);
    s.cols = static_cast<int>(size[1]);
    // numbers allows values up to 1000000; module sizes are narrowed further here to 1..1000 per
    // side.
    if (s.rows < 1 || s.rows > 1000 || s.cols < 1 || s.cols > 1000) {
        throw usage_error("--size takes rows and columns from 1 to 1000");
    }
    // check_pattern takes a zero-based pattern, so s-rows, which is code 1, becomes 0.
    s.check_pattern(pattern_code(o) - 1);
    s.potrt_dir = static_cast<int>(corner(o));
    s.own_port = o.has("--own-port");
    const auto at = numbers(o.get("--at").value_or(""), 2, "--at");
    auto ws = open_project_arg(o, 0, "module");
    module_tool tool;
    tool.arm(*ws, s);
    // If the module cannot be placed, the command fails before finish_edit, so neither the tree
    // rebuild nor the stored step happens.
    if (!tool.place(*ws, {at[0], at[1]})) {
        throw std::runtime_error("the module does not fit at " + std::to_string(at[0]) + "," +
                                 std::to_string(at[1]) + " or covers wired lamps");
    }
    finish_edit(*ws);
    return 0;
}

int run_delete(const args& a) {
    const options o(a, {"--block"}, {});
    auto ws = open_project_arg(o, 0, "delete");
    // The block is checked against the grid before the delete runs.
    keydown_del_twopress(*ws, block(o, *ws));
    finish_edit(*ws);
    return 0;
}

// Opens the project read-only and prints each controller's text, then each of its ports on its own
// line, indented two spaces.
int run_tree(const args& a) {
    const options o(a, {}, {});
    if (o.positional().size() != 1) {
        throw usage_error("expected one PROJECT.cc");
    }
    auto ws = open_project_file(o.positional()[0], "tree", project_access::reading);
    for (const auto& c : re_tree(*ws)) {
        std::cout << c.text << "\n";
        for (const auto& p : c.ports) {
            std::cout << "  " << p << "\n";
        }
    }
    return 0;
}

}  // namespace pixora::cli
