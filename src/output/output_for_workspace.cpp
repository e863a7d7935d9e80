/*
 * Connects the open workspace to the output code. It builds the channel layout and map from the
 * project's parameters, controllers and grid together with the network settings. It loads those
 * settings from the project database when a project is open. It runs an FSEQ export after checking
 * the target path and that there are lamps and frames to export.
 */
#include "output/output_for_workspace.h"

#include <algorithm>

#include "editing/workspace.h"
#include "frames/frame_paths.h"
#include "output/sd_error.h"
#include "output/sd_writer.h"

namespace pixora {

// Copies the controller layout from the workspace parameters, and the universe size and start
// universes from the settings.
channel_layout channel_layout_for(workspace& ws, const output_settings& settings) {
    const auto& z = ws.params();
    channel_layout l;
    l.ports = z.port_n;
    l.slots = z.slots_per_port;
    l.rgb_class = z.lamp_kind;
    l.rgb_ord = z.rgb_ord;
    l.ceilings = z.ceilings;
    l.universe_channels = settings.universe_channels;
    l.start_universes = settings.start_universes;
    return l;
}

channel_map channel_map_for(workspace& ws, const output_settings& settings) {
    return channel_map(ws.TController(), channel_layout_for(ws, settings),
                       {ws.grid().rows(), ws.grid().cols()});
}

// A workspace without a project gets default settings, so no database is touched.
output_settings output_settings_for(workspace& ws) {
    return ws.has_project() ? load_output_settings(ws.project_db()) : output_settings{};
}

namespace {

// The export is renamed over its target: never over one of the project's files.
void check_target_outside_project(workspace& ws, const std::filesystem::path& target) {
    std::error_code ec;
    // Only an existing file can be replaced, so a new path, or a workspace without a project,
    // needs no check. The error_code overload keeps exists from throwing.
    if (!ws.has_project() || !std::filesystem::exists(target, ec)) {
        return;
    }
    // Both paths are made canonical so that dot segments or symlinks cannot hide a path inside the
    // project folder.
    const auto folder = std::filesystem::weakly_canonical(ws.p_savepath());
    const auto file = std::filesystem::weakly_canonical(target);
    // The target lies inside the folder when every folder component matches: for folder /p/show
    // and target /p/show/a.fseq, the mismatch ends at folder.end().
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (end == folder.end()) {
        throw sd_error(file.string() +
                       " is a file of the project and would be replaced; "
                       "choose another name for the FSEQ file");
    }
}

}  // namespace

fseq_result export_fseq_for(workspace& ws, const std::filesystem::path& output_file,
                            const fseq_export_options& options, const fseq_progress& progress) {
    check_target_outside_project(ws, output_file);
    sd_write_job check;
    check.controllers = &ws.TController();
    check.frame_file = frame_file_path(ws.p_savepath());
    // A job holding only the controllers and the frame file is enough for the precheck. Any early
    // outcome aborts the export, naming missing lamps or else missing frames.
    if (const auto early = sd_precheck(check)) {
        throw sd_error(early->outcome == sd_outcome::no_lamps
                           ? std::string(kSdNoLampsMessage)
                           : "the project has no frames to export");
    }
    const channel_map map = channel_map_for(ws, output_settings_for(ws));
    fseq_job job;
    // job keeps a pointer to this local map, which stays valid while write_fseq runs.
    job.map = &map;
    job.frame_file = check.frame_file;
    job.frame_count = ws.counters().z_TotalFrames;
    job.step_ms = options.step_ms;
    job.compression = options.compression;
    job.sparse = options.sparse;
    job.media_file = options.media_file;
    job.output_file = output_file;
    job.progress = progress;
    return write_fseq(job);
}

}  // namespace pixora
