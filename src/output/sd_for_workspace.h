// The SD output dialog's "确定" on the open project: the job from the
// workspace, the six output keys stored, then the write.
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "output/sd_writer.h"

namespace pixora {

class workspace;

struct sd_settings {
    int rgb_ord = 0;                             // colour order index 0..5
    bool pwm = false;                            // "PWM取反"
    std::optional<std::array<int, 4>> ceilings;  // R, G, B, W; unset keeps the project's
};

// The write job for the open project's frames and controllers.
sd_write_job sd_job_for(workspace& ws, const std::filesystem::path& output_file, bool pwm);

// Applies the settings to the project's parameters, stores the six keys and
// writes the files. Returns the writer's result (nothing written when the
// precheck finds no lamp or no frame file).
sd_result write_sd_for(workspace& ws, const std::filesystem::path& output_file,
                       const sd_settings& settings, const sd_progress& progress = {});

}  // namespace pixora
