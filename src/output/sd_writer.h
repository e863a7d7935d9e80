// The SD-card data writer: one file per controller, in folder B/(j+1), each a
// 512-byte header followed, frame by frame and pixel slot by pixel slot, by
// the data of all the controller's ports. The byte writer serves every model
// but "QK-SD-8", which gets the bit-plane writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/controller_params.h"
#include "layout/renumber.h"

namespace pixora {

inline constexpr std::string_view kSdOkMessage = "SD OUT OK";
inline constexpr std::string_view kSdNoLampsMessage = "请先在画布绘制像素点";

// frames_done of frames_total; the total is the show's frame count F (times the
// number of passes when a write has more controllers than it keeps files open).
using sd_progress = std::function<void(std::int64_t frames_done, std::int64_t frames_total)>;

struct sd_write_job {
    const controller_list* controllers = nullptr;  // controller j goes to folder j + 1
    project_params params;     // port_n P, slots_per_port L, lamp_kind, ceilings, rgb_ord
    controller_class_ic_c ic;  // icn decides whether data is written; ff_chip goes to the header
    std::string model_name;
    std::int64_t frame_count = 0;  // F
    std::int32_t grid_rows = 0;    // H
    std::int32_t grid_cols = 0;    // W
    std::filesystem::path frame_file;
    bool pwm = false;
    std::optional<double> gamma;        // the curve after the ceilings; unset: none
    std::filesystem::path output_file;  // S, the file chosen in the save dialog
    sd_progress progress;
    // Seeds the header's random offset and filler (per file); unset: the clock.
    std::optional<std::uint64_t> random_seed;
    // Size of the read and write buffers; at least one frame is read at a time.
    std::size_t buffer_bytes = std::size_t{1} << 20;
};

enum class sd_outcome {
    written,        // headers and data
    header_only,    // the IC code is not one the format drives: headers alone
    no_lamps,       // nothing written
    no_frame_file,  // nothing written
};

struct sd_result {
    sd_outcome outcome = sd_outcome::written;
    std::string message;  // kSdOkMessage, kSdNoLampsMessage, or empty
    std::vector<std::filesystem::path> files;
};

// The checks made before the save dialog: a result when there is nothing to
// write (no lamp on any controller, no frame file), nullopt when ready.
std::optional<sd_result> sd_precheck(const sd_write_job& job);

// Writes the whole file set. Inputs are checked before any folder is touched;
// the set is written beside the output folder and swapped in as a whole
// (sd_set_swap.h), so a failure or a crash leaves the previous set as it was.
// Throws sd_error or io_error on failure.
sd_result write_sd_files(const sd_write_job& job);

// The configuration rows the caller stores with every write: "maxr", "maxg",
// "maxb", "maxw", "rgbw_ord" and "pwm" (1 or 0), as decimal text.
struct sd_config_row {
    std::string key;
    std::string value;
    friend bool operator==(const sd_config_row&, const sd_config_row&) = default;
};
std::vector<sd_config_row> sd_config_rows(const project_params& params, bool pwm);

}  // namespace pixora
