#include "output/sd_data_pass.h"

#include <algorithm>
#include <vector>

namespace pixora {

namespace {

// Each file's bytes are handed to the device in pieces of about this size,
// so that the disk works while the next frames are encoded and the closing
// sync has little left to wait for.
constexpr std::int64_t kWritebackBytes = std::int64_t{4} << 20;
// Encoded bytes are written while they are still in the cache: a buffer is
// written once it holds this much (or one batch, if that is more).
constexpr std::size_t kWriteBytes = std::size_t{256} << 10;

// One stream's encoded bytes not yet written, behind the bytes of an
// unfinished reorder group held back from the last write.
struct stream_buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t filled = 0;
    std::int64_t written = 0;  // bytes of data written to the file so far
    std::int64_t handed = 0;   // of these, bytes handed to the device
};

// Writes the final bytes of `b` and keeps the held ones in front.
void flush(controller_stream& s, stream_buffer& b) {
    const std::size_t ready = s.reorder.process(b.bytes.data(), b.filled);
    s.file->write_all(b.bytes.data(), ready);
    b.written += static_cast<std::int64_t>(ready);
    if (b.written - b.handed >= kWritebackBytes) {
        s.file->start_writeback(b.handed, b.written - b.handed);
        b.handed = b.written;
    }
    s.reorder.put_held(b.bytes.data());
    b.filled = s.reorder.held();
}

}  // namespace

void run_data_pass(frame_reader& reader, std::span<controller_stream> streams,
                   const data_pass_plan& plan, const sd_progress& progress) {
    if (streams.empty() || plan.frames <= 0) {
        return;
    }
    const auto data_bytes = static_cast<std::size_t>(streams.front().encoder->frame_bytes());
    // A batch of input small enough to stay in the cache while every stream
    // encodes it.
    const std::int64_t batch = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(plan.buffer_bytes) / std::max<std::int64_t>(plan.frame_bytes, 1),
        1, plan.frames);
    const std::size_t batch_out = static_cast<std::size_t>(batch) * data_bytes;
    const std::size_t write_at = std::max(kWriteBytes, batch_out);
    std::vector<std::uint8_t> in(static_cast<std::size_t>(batch * plan.frame_bytes));
    std::vector<stream_buffer> buffers(streams.size());
    for (auto& b : buffers) {
        b.bytes.resize(write_at + batch_out + 2);
    }
    reader.rewind();
    for (std::int64_t done = 0; done < plan.frames;) {
        const std::int64_t count = std::min(batch, plan.frames - done);
        reader.read(in.data(), count);
        for (std::size_t j = 0; j < streams.size(); ++j) {
            auto& b = buffers[j];
            for (std::int64_t i = 0; i < count; ++i, b.filled += data_bytes) {
                streams[j].encoder->encode(in.data() + i * plan.frame_bytes,
                                           b.bytes.data() + b.filled);
            }
            if (b.filled >= write_at) {
                flush(streams[j], b);
            }
        }
        done += count;
        if (progress) {
            progress(plan.progress_base + done, plan.progress_total);
        }
    }
    for (std::size_t j = 0; j < streams.size(); ++j) {
        flush(streams[j], buffers[j]);
        // A last group of fewer than three bytes goes out as it was written.
        streams[j].file->write_all(buffers[j].bytes.data(), buffers[j].filled);
    }
}

}  // namespace pixora
