#include "output/sd_data_pass.h"

#include <algorithm>
#include <vector>

namespace pixora {

namespace {

// Encodes `count` frames for one stream behind its held bytes and writes what is final.
void emit_batch(controller_stream& s, const std::uint8_t* frames, std::int64_t count,
                std::int64_t frame_bytes, std::vector<std::uint8_t>& out) {
    const std::size_t data_bytes = s.encoder->frame_bytes();
    const std::size_t held = s.reorder.held();
    s.reorder.put_held(out.data());
    for (std::int64_t i = 0; i < count; ++i) {
        s.encoder->encode(frames + i * frame_bytes, out.data() + held + i * data_bytes);
    }
    const std::size_t ready = s.reorder.process(out.data(), held + count * data_bytes);
    s.file->write_all(out.data(), ready);
}

}  // namespace

void run_data_pass(frame_reader& reader, std::span<controller_stream> streams,
                   const data_pass_plan& plan, const sd_progress& progress) {
    if (streams.empty() || plan.frames <= 0) {
        return;
    }
    const auto data_bytes = static_cast<std::int64_t>(streams.front().encoder->frame_bytes());
    const std::int64_t per_frame = std::max(plan.frame_bytes, data_bytes);
    const std::int64_t batch = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(plan.buffer_bytes) / per_frame, 1, plan.frames);
    std::vector<std::uint8_t> in(static_cast<std::size_t>(batch * plan.frame_bytes));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(batch * data_bytes) + 2);
    reader.rewind();
    for (std::int64_t done = 0; done < plan.frames;) {
        const std::int64_t count = std::min(batch, plan.frames - done);
        reader.read(in.data(), count);
        for (auto& s : streams) {
            emit_batch(s, in.data(), count, plan.frame_bytes, out);
        }
        done += count;
        if (progress) {
            progress(plan.progress_base + done, plan.progress_total);
        }
    }
    // A last group of fewer than three bytes goes out as it was written.
    for (auto& s : streams) {
        s.reorder.put_held(out.data());
        s.file->write_all(out.data(), s.reorder.held());
    }
}

}  // namespace pixora
