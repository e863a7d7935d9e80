// The FSEQ version 2 sequence file that Falcon Player, xLights and most show
// players play: a 32-byte header, the compression block index, the sparse
// ranges and variable headers, then every frame's channels (uncompressed, or
// zstd-compressed in blocks of whole frames). Channels are laid out by the
// channel map, so channel c of the file is channel c of the live output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "output/channel_map.h"

namespace pixora {

enum class fseq_compression { none, zstd };

using fseq_progress = std::function<void(std::int64_t frames_done, std::int64_t frames_total)>;

struct fseq_job {
    const channel_map* map = nullptr;
    std::filesystem::path frame_file;
    std::int64_t frame_count = 0;
    int step_ms = 25;  // 1..255, the preview's step by default
    fseq_compression compression = fseq_compression::zstd;
    // One sparse range per controller: only their channels are stored.
    bool sparse = false;
    std::string media_file;  // the "mf" variable header, left out when empty
    std::filesystem::path output_file;
    fseq_progress progress;
    std::optional<std::uint64_t> unique_id;  // the creation time in microseconds when unset
};

struct fseq_result {
    std::filesystem::path file;
    std::int64_t frames = 0;
    std::int64_t channels_per_frame = 0;
    std::int64_t bytes = 0;
};

// Writes the file beside the target and renames it over the target once it
// is complete and on disk, so a failure leaves any previous file as it was.
// Throws sd_error or io_error.
fseq_result write_fseq(const fseq_job& job);

}  // namespace pixora
