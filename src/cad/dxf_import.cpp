/*
 * Turns a dxf_plan into the open workspace's layout. A new grid and controller list are built and
 * each port's lamps are placed into them. If the grid size changes, the old frames file is moved
 * aside and the frame counters are reset. The canvas size is written to the database, and then
 * everything is handed to replace_layout as one step. opendxf runs the whole import: read, check
 * the diameter, parse, apply, and report counts and messages.
 */
#include "cad/dxf_import.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "editing/workspace.h"
#include "frames/frame_paths.h"
#include "project/project_paths.h"
#include "project/project_step.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// For each planned lamp j, the grid cell's record is marked as having a circle and filled into
// slot j of the port. The controller's stored item is then written back to the grid, so both hold
// the same record.
void place_port(lamp_grid& grid, TController_Class& ctl, const dxf_port_plan& port) {
    for (std::size_t j = 0; j < port.lamps.size(); ++j) {
        const dxf_cir1& at = port.lamps[j];
        z_back_array_class rec = grid.get_arrayback_dot(at.y, at.x);
        rec.has_cir = true;
        ctl.set_fill_cursor(port.controller + 1, port.port, static_cast<int>(j));
        if (!ctl.item(rec)) {
            throw std::logic_error("apply_dxf_plan: a port took fewer lamps than planned");
        }
        grid.set_item(at.y, at.x, ctl.get_item(port.port, static_cast<int>(j)));
    }
}

fs::path unused_name(const fs::path& dir, const std::string& stem) {
    fs::path p = dir / (stem + ".bin");
    // For example, data_10x20.bin is used first, then data_10x20_2.bin, data_10x20_3.bin, and so
    // on until a free name is found.
    for (int n = 2; fs::exists(p); ++n) {
        p = dir / (stem + "_" + std::to_string(n) + ".bin");
    }
    return p;
}

// Frames hold one record per cell of the grid they were made for, so on a
// grid of another size they would be read wrongly. They are kept under a
// name that gives their size, in the same step as the new layout, and the
// animation starts empty.
std::optional<dxf_message> set_aside_frames(workspace& ws, const dxf_plan& plan,
                                            frame_counters& counters, layout_step_extras& extras) {
    const int old_rows = ws.grid().rows();
    const int old_cols = ws.grid().cols();
    // Frames stay untouched when there is no project or the grid keeps its size.
    if (!ws.has_project() || (old_rows == plan.rows && old_cols == plan.cols)) {
        return std::nullopt;
    }
    const fs::path frames = frame_file_path(ws.p_savepath());
    // Whether there were frames is taken before the counters are reset.
    const bool had_frames = counters.z_TotalFrames > 0;
    counters = frame_counters{};
    if (!fs::exists(frames)) {
        return std::nullopt;
    }
    const std::string size = std::to_string(old_rows) + "x" + std::to_string(old_cols);
    const fs::path aside = unused_name(frames.parent_path(), "data_" + size);
    // The copy and the removal run later, inside the same project step that replaces the layout.
    extras.files = [frames, aside](project_step& step) {
        step.keep_copy(frames, aside);
        step.remove(frames);
    };
    // The file is still set aside when no frames were counted, but no notice is shown.
    if (!had_frames) {
        return std::nullopt;
    }
    return dxf_message{dxf_text::fill(dxf_text::kFramesSetAsideTitle, ws.ui_language(), {}),
                       dxf_text::fill(dxf_text::kFramesSetAside, ws.ui_language(),
                                      {size, aside.filename().string()})};
}

}  // namespace

void apply_dxf_plan(workspace& ws, const dxf_plan& plan, std::vector<dxf_message>* notices) {
    // The new layout is built beside the open one and takes its place only
    // once it is stored.
    lamp_grid grid = ws.make_grid(plan.rows, plan.cols);
    project_params z = ws.params();
    z.slots_per_port = plan.slots_per_port;
    controller_list list;
    // At least one controller is created, even for a plan with none.
    for (int i = 0; i < std::max(plan.controllers, 1); ++i) {
        list.push_back(
            std::make_unique<TController_Class>(z.port_n, plan.slots_per_port, z.port_nmax));
    }
    for (const auto& port : plan.ports) {
        // at() throws when a port names a controller outside the list.
        place_port(grid, *list.at(static_cast<std::size_t>(port.controller)), port);
    }
    frame_counters counters = ws.counters();
    layout_step_extras extras;
    const auto notice = set_aside_frames(ws, plan, counters, extras);
    // The plan is captured by reference, which works because the callback runs within
    // replace_layout during this call.
    extras.keys = [&plan](sqlite_db& db) {
        for (const auto& [key, value] : {std::pair{"h", plan.rows}, std::pair{"w", plan.cols}}) {
            db.prepare("UPDATE p_canvas SET content = ?1 WHERE variable = ?2")
                .bind(1, std::int64_t{value})
                .bind(2, key)
                .run();
        }
    };
    ws.replace_layout(std::move(grid), std::move(list), z, counters, extras);
    if (notice && notices != nullptr) {
        notices->push_back(*notice);
    }
}

dxf_import_result opendxf(workspace& ws, const fs::path& file, const dxf_progress& progress) {
    DXF_Class dxf(ws.ui_language());
    dxf.read_file(file, progress);
    dxf_import_result result;
    // A drawing that fails the size check returns only its warnings, before anything in the
    // workspace changes.
    if (!dxf.diameter_ok()) {
        result.messages = dxf.diameter_warnings();
        return result;
    }
    const dxf_plan plan = dxf.parse_dxf(ws.params(), progress);
    // A plan with no lamps throws before the workspace is touched.
    if (plan.lamp_count() == 0) {
        throw dxf_error(dxf_text::kNoLamps.in(ws.ui_language()));
    }
    result.messages = plan.messages;
    apply_dxf_plan(ws, plan, &result.messages);
    result.replaced = true;
    result.rows = plan.rows;
    result.cols = plan.cols;
    // Controllers are counted from the workspace after the replacement, which includes the one
    // added for an empty plan.
    result.controllers = static_cast<int>(ws.TController().size());
    result.lamps = plan.lamp_count();
    if (progress) {
        progress(100);
    }
    return result;
}

}  // namespace pixora
