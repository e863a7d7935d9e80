/*
 * Connects the open workspace to the SD writer. The settings are copied into the project's
 * parameters, and a write job is built from the workspace's controllers, parameters, IC choice,
 * model name, frame count and grid. The writer's precheck then runs on that job. write_sd_for runs
 * the precheck first, then builds the job again with the output file, progress callback, seed and
 * gamma, stores any output keys that differ from the project database, and only then calls
 * write_sd_files.
 */
#include "output/sd_for_workspace.h"

#include <algorithm>

#include "editing/workspace.h"
#include "frames/frame_paths.h"
#include "output/gamma_curve.h"
#include "project/kv_rows.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace {

// rgb_ord is always overwritten. Each given ceiling is clamped to 0..255, so 300 becomes 255 and
// -4 becomes 0. Unset ceilings leave the project's values as they are.
void apply_settings(workspace& ws, const sd_settings& settings) {
    auto& z = ws.params();
    z.rgb_ord = settings.rgb_ord;
    if (settings.ceilings) {
        for (std::size_t ch = 0; ch < z.ceilings.size(); ++ch) {
            z.ceilings[ch] = std::clamp((*settings.ceilings)[ch], 0, 255);
        }
    }
}

// Settings that are already stored cost no transaction and no syncs: the
// same output written again is the common case.
void store_changed_rows(workspace& ws, const std::vector<sd_config_row>& rows) {
    sqlite_db& db = ws.project_db().db();
    std::vector<const sd_config_row*> changed;
    for (const auto& row : rows) {
        if (read_kv(db, "config", row.key, "content") != row.value) {
            changed.push_back(&row);
        }
    }
    if (changed.empty()) {
        return;
    }
    // Only the changed rows go into one transaction; if set_text throws, the transaction object is
    // left uncommitted.
    sqlite_transaction tx(db);
    for (const sd_config_row* row : changed) {
        ws.project_db().set_text("config", row->key, row->value);
    }
    tx.commit();
}

}  // namespace

sd_write_job sd_job_for(workspace& ws, const std::filesystem::path& output_file, bool pwm) {
    sd_write_job job;
    job.controllers = &ws.TController();
    job.params = ws.params();
    job.ic = ws.ic_choice();
    job.model_name = ws.model_name();
    job.frame_count = ws.counters().z_TotalFrames;
    // The frames have the grid's shape, whatever the canvas shows.
    job.grid_rows = ws.grid().rows();
    job.grid_cols = ws.grid().cols();
    if (ws.has_project()) {
        job.frame_file = frame_file_path(ws.p_savepath());
    }
    job.pwm = pwm;
    job.output_file = output_file;
    return job;
}

std::optional<sd_result> sd_precheck_for(workspace& ws, const sd_settings& settings) {
    if (settings.gamma) {
        gamma_curve(*settings.gamma);  // refused before anything is stored
    }
    apply_settings(ws, settings);
    return sd_precheck(sd_job_for(ws, {}, settings.pwm));
}

sd_result write_sd_for(workspace& ws, const std::filesystem::path& output_file,
                       const sd_settings& settings, const sd_progress& progress) {
    // The precheck also applies the settings to ws.params(), so the job built next and the rows
    // stored below already carry the new colour order and ceilings.
    if (auto early = sd_precheck_for(ws, settings)) {
        return *early;
    }
    sd_write_job job = sd_job_for(ws, output_file, settings.pwm);
    job.progress = progress;
    job.random_seed = settings.random_seed;
    job.gamma = settings.gamma;
    store_changed_rows(ws, sd_config_rows(ws.params(), settings.pwm));
    return write_sd_files(job);
}

}  // namespace pixora
