#include "output/sd_data_pass.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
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

// A second thread that runs `job` once per round, beside the caller's own
// share of the round; the encoding of half of the controllers and the writing
// of their files then overlap with the other half's.
class round_helper {
  public:
    explicit round_helper(std::function<void()> job)
        : job_(std::move(job)), thread_([this] { serve(); }) {}
    round_helper(const round_helper&) = delete;
    round_helper& operator=(const round_helper&) = delete;
    // Waits for a round still running (the caller's share failed) and ends.
    ~round_helper() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void start() {
        {
            const std::lock_guard lock(mutex_);
            ++started_;
        }
        wake_.notify_all();
    }

    // Waits for the round started last; what it threw is thrown here.
    void finish() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return finished_ == started_; });
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

  private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || started_ != finished_; });
            if (started_ == finished_) {
                return;
            }
            lock.unlock();
            std::exception_ptr failure;
            try {
                job_();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            finished_ = started_;
            done_.notify_all();
        }
    }

    std::function<void()> job_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::int64_t started_ = 0;
    std::int64_t finished_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: starts once the rest is ready
};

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
    std::int64_t count = 0;  // frames in the batch
    const auto encode_streams = [&](std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j) {
            auto& b = buffers[j];
            for (std::int64_t i = 0; i < count; ++i, b.filled += data_bytes) {
                streams[j].encoder->encode(in.data() + i * plan.frame_bytes,
                                           b.bytes.data() + b.filled);
            }
            if (b.filled >= write_at) {
                flush(streams[j], b);
            }
        }
    };
    const bool shared = streams.size() > 1 && std::thread::hardware_concurrency() > 1;
    const std::size_t mine = shared ? streams.size() / 2 : streams.size();
    std::optional<round_helper> helper;
    if (shared) {
        helper.emplace([&] { encode_streams(mine, streams.size()); });
    }
    reader.rewind();
    for (std::int64_t done = 0; done < plan.frames;) {
        count = std::min(batch, plan.frames - done);
        reader.read(in.data(), count);
        if (helper) {
            helper->start();
        }
        encode_streams(0, mine);
        if (helper) {
            helper->finish();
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
