// Networked output of the open project: its channel map, its output
// settings and the FSEQ export, shared by the output page and pixora-cli.
#pragma once

#include <filesystem>

#include "output/channel_map.h"
#include "output/fseq_writer.h"
#include "output/output_settings.h"

namespace pixora {

class workspace;

// The channel layout of the open project's controllers and parameters.
channel_layout channel_layout_for(workspace& ws, const output_settings& settings);
channel_map channel_map_for(workspace& ws, const output_settings& settings);

// The project's stored output settings, defaults for a project without them.
output_settings output_settings_for(workspace& ws);

struct fseq_export_options {
    int step_ms = kDefaultStepMs;
    fseq_compression compression = fseq_compression::zstd;
    bool sparse = false;
    std::string media_file;
};

// Exports the open project's frames. Throws sd_error when there is no lamp or
// no frame to export.
fseq_result export_fseq_for(workspace& ws, const std::filesystem::path& output_file,
                            const fseq_export_options& options, const fseq_progress& progress = {});

}  // namespace pixora
