// One pass over the frame file that feeds several controller files at once:
// a batch of frames is read with one call and encoded for every controller
// while it is in the cache; each controller's bytes are written in large
// pieces whose write-back to the device starts at once.
#pragma once

#include <cstdint>
#include <span>

#include "output/frame_reader.h"
#include "output/group_reorder.h"
#include "output/posix_fd.h"
#include "output/sd_writer.h"
#include "output/slot_encoder.h"

namespace pixora {

struct controller_stream {
    const slot_encoder* encoder;
    reorder_stream reorder;
    posix_fd* file;
};

struct data_pass_plan {
    std::int64_t frames = 0;       // F
    std::int64_t frame_bytes = 0;  // bytes of one frame in the frame file
    std::size_t buffer_bytes = 0;
    std::int64_t progress_base = 0;  // frames already reported by earlier passes
    std::int64_t progress_total = 0;
};

// Writes the data part of every stream's file; all encoders share one output size.
void run_data_pass(frame_reader& reader, std::span<controller_stream> streams,
                   const data_pass_plan& plan, const sd_progress& progress);

}  // namespace pixora
