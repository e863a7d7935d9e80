// The SD output job on the open project, for the output dialog and the CLI
// alike: the settings applied to the project's parameters, the checks made
// before a file is chosen, the six output keys stored, then the write.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "output/sd_writer.h"

namespace pixora {

class workspace;

struct sd_settings {
    int rgb_ord = 0;                             // colour order index 0..5
    bool pwm = false;                            // "PWM取反"
    std::optional<std::array<int, 4>> ceilings;  // R, G, B, W; unset keeps the project's
    std::optional<double> gamma;                 // unset: no curve, bytes as before
    // Makes the headers' random filler repeatable; unset: drawn from the clock.
    std::optional<std::uint64_t> random_seed;
};

// The write job for the open project's frames and controllers; the frame
// file is left empty when no project is open.
sd_write_job sd_job_for(workspace& ws, const std::filesystem::path& output_file, bool pwm);

// Applies the settings to the project's parameters and makes the checks of
// the write: a result when there is nothing to write (no lamp, no frame
// file), nothing when the write can go ahead.
std::optional<sd_result> sd_precheck_for(workspace& ws, const sd_settings& settings);

// Applies the settings, stores the six keys and writes the files. Returns
// the writer's result (nothing written when the precheck finds no lamp or no
// frame file).
sd_result write_sd_for(workspace& ws, const std::filesystem::path& output_file,
                       const sd_settings& settings, const sd_progress& progress = {});

}  // namespace pixora
