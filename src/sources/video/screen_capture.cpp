/*
 * Grabs an X11 screen rectangle through FFmpeg's x11grab device on a thread of its own. Each
 * decoded picture is scaled to the grid size in BGRA and handed to the sink, and optionally to an
 * MP4 writer. start() validates the options, builds the scaler and writer, opens the device and
 * launches the thread. run() wraps the read, decode and deliver loop, records why it ended and
 * calls the end handler. Other threads reach it through atomics and two mutexes, one around
 * delivery and one around the error text.
 */
#include "sources/video/screen_capture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "sources/video/ff_handles.h"
#include "sources/video/frame_scaler.h"
#include "sources/video/mp4_writer.h"
#include "sources/video/stream_decoder.h"
#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace pixora {

namespace {

constexpr const char* kDeviceName = "x11grab";

// An explicit display wins; otherwise DISPLAY is used, and an unset or empty variable is an error.
std::string display_of(const screen_capture_options& o) {
    if (!o.display.empty()) {
        return o.display;
    }
    const char* env = std::getenv("DISPLAY");
    if (env == nullptr || *env == '\0') {
        throw video_error(fill_all(video_text::no_display, {}));
    }
    return env;
}

void check_options(const screen_capture_options& o) {
    const screen_rect& r = o.region;
    // The grid size is not checked here; the frame_scaler constructor rejects sides outside 1 ...
    // 16384.
    if (r.width < 1 || r.height < 1 || r.width > 16384 || r.height > 16384 || r.left < 0 ||
        r.top < 0) {
        throw video_error("The screen region " + size_text(r) + " at " + offset_text(r) +
                          " cannot be recorded");
    }
    if (o.frames_per_second < 1 || o.frames_per_second > 120) {
        throw video_error("Screen recording at " + std::to_string(o.frames_per_second) +
                          " pictures a second is not possible (1 ... 120)");
    }
}

const AVInputFormat& grab_device() {
    // The static lambda runs once, registering the devices and caching the lookup, so a missing
    // device is reported on every call.
    static const AVInputFormat* device = [] {
        avdevice_register_all();
        return av_find_input_format(kDeviceName);
    }();
    if (device == nullptr) {
        throw video_error("This FFmpeg has no X11 screen-capture device (x11grab)");
    }
    return *device;
}

}  // namespace

struct screen_capture::impl {
    impl(screen_capture_options o, picture_sink s, end_handler e)
        : opts(std::move(o)), sink(std::move(s)), on_end(std::move(e)) {}

    void open_device();
    void run();
    void loop();
    void deliver(const AVFrame& frame);
    void set_error(std::string text);
    bool on_capture_thread() const { return std::this_thread::get_id() == capture_id.load(); }
    // FFmpeg's interrupt callback: returning 1 makes a blocking read give up once stop() has been
    // requested.
    static int interrupted(void* self) {
        return static_cast<impl*>(self)->stop_requested.load() ? 1 : 0;
    }

    screen_capture_options opts;
    picture_sink sink;
    end_handler on_end;
    ff::input_ptr input;
    std::unique_ptr<ff::stream_decoder> decoder;
    std::unique_ptr<ff::frame_scaler> scaler;
    std::unique_ptr<ff::mp4_writer> mp4;
    std::thread thread;
    // Set by run() on the capture thread so pause() and stop() can tell they were called from it.
    std::atomic<std::thread::id> capture_id{};
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> is_running{false};
    std::atomic<bool> is_paused{false};
    std::atomic<std::int64_t> delivered{0};
    std::mutex delivery;  // held while one picture is delivered
    mutable std::mutex error_lock;
    std::string error;
};

void screen_capture::impl::open_device() {
    const AVInputFormat& device = grab_device();
    const std::string display = display_of(opts);
    const screen_rect& r = opts.region;
    ff::options o;
    o.set("video_size", size_text(r));
    o.set("grab_x", std::to_string(r.left));
    o.set("grab_y", std::to_string(r.top));
    o.set("framerate", std::to_string(opts.frames_per_second));
    o.set("draw_mouse", opts.draw_cursor ? "1" : "0");
    o.set("show_region", opts.show_region ? "1" : "0");
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        throw video_error("Out of memory while opening the screen-capture device");
    }
    raw->interrupt_callback = AVIOInterruptCB{&impl::interrupted, this};
    // The display name serves as the input URL; position, size, rate, cursor and outline go in as
    // device options.
    const int rc = avformat_open_input(&raw, display.c_str(), &device, o.get());
    if (rc < 0) {  // FFmpeg has freed the context
        throw video_error(fill_all(video_text::cannot_record_region,
                                   {size_text(r), offset_text(r), display, ff_error_text(rc)}));
    }
    input.reset(raw);
    if (input->nb_streams < 1) {
        throw video_error("The screen-capture device gave no picture stream");
    }
    decoder = std::make_unique<ff::stream_decoder>(*input->streams[0], "the screen capture");
}

void screen_capture::impl::deliver(const AVFrame& frame) {
    // Holding the lock across the pause check, scaling, sink and MP4 write lets pause() wait out a
    // delivery in progress.
    std::lock_guard<std::mutex> hold(delivery);
    if (is_paused) {
        return;  // grabbing goes on so that resuming shows the screen as it is then
    }
    AVFrame& picture = scaler->scale(frame);
    sink(scaler->view());
    ++delivered;
    if (mp4) {
        mp4->write(picture);
    }
}

void screen_capture::impl::loop() {
    auto packet = ff::make_packet();
    auto frame = ff::make_frame();
    while (!stop_requested) {
        const int rc = av_read_frame(input.get(), packet.get());
        if (rc == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (rc < 0) {
            // A read cut short by the interrupt callback after stop() ends the loop normally.
            if (stop_requested) {
                break;
            }
            throw video_error("The screen recording stopped: " + ff_error_text(rc));
        }
        const bool accepted = decoder->send(packet.get());
        // The packet is reused for the next read, so its data is released right after sending.
        av_packet_unref(packet.get());
        while (accepted && decoder->receive(frame.get()) == 0) {
            deliver(*frame);
        }
    }
    // Reached only after stop(); an error skips this, and run() then discards the partial file.
    if (mp4) {
        mp4->finish();
    }
}

void screen_capture::impl::run() {
    capture_id = std::this_thread::get_id();
    std::string failure;
    try {
        loop();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // After a normal end finish() has already given the file its name, so this reset deletes
    // nothing.
    mp4.reset();  // an unfinished file is removed
    set_error(failure);
    is_running = false;
    if (on_end) {
        on_end(failure);
    }
}

void screen_capture::impl::set_error(std::string text) {
    std::lock_guard<std::mutex> hold(error_lock);
    error = std::move(text);
}

screen_capture::screen_capture(screen_capture_options options, picture_sink sink,
                               end_handler on_end)
    : impl_(std::make_unique<impl>(std::move(options), std::move(sink), std::move(on_end))) {}

screen_capture::~screen_capture() {
    stop();
}

bool screen_capture::can_save_mp4() {
    return ff::h264_encoder_available();
}

void screen_capture::start() {
    impl& d = *impl_;
    if (d.is_running) {
        return;
    }
    // A thread that ended on its own is still joinable and must be joined before d.thread is
    // assigned again.
    stop();  // collects a thread that ended on an error
    check_options(d.opts);
    // Scaler and MP4 writer come first, so a bad grid size or missing encoder throws before any
    // grabbing starts.
    d.scaler = std::make_unique<ff::frame_scaler>(d.opts.grid_w, d.opts.grid_h, AV_PIX_FMT_BGRA);
    if (d.opts.mp4_file) {
        d.mp4 = std::make_unique<ff::mp4_writer>(*d.opts.mp4_file, d.opts.grid_w, d.opts.grid_h,
                                                 d.opts.frames_per_second);
    }
    d.stop_requested = false;
    try {
        d.open_device();
    } catch (...) {
        // Destroying the unfinished writer removes its partial file.
        d.mp4.reset();
        throw;
    }
    d.set_error({});
    d.delivered = 0;
    d.is_paused = false;
    d.is_running = true;
    // The thread holds a reference to impl; the destructor's stop() joins it before impl is freed.
    d.thread = std::thread([&d] { d.run(); });
}

void screen_capture::pause() {
    impl& d = *impl_;
    d.is_paused = true;
    // Locking and releasing the delivery mutex waits for a picture already being delivered; on the
    // capture thread this thread may hold that mutex itself, so the wait is skipped.
    if (!d.on_capture_thread()) {
        std::lock_guard<std::mutex> wait_for_delivery(d.delivery);
    }
}

void screen_capture::resume() {
    impl_->is_paused = false;
}

void screen_capture::stop() {
    impl& d = *impl_;
    d.stop_requested = true;
    // From the capture thread the join would wait on itself, so only the flag is set there and the
    // loop ends on its own.
    if (d.thread.joinable() && !d.on_capture_thread()) {
        d.thread.join();
        // The device and decoder are released only after the thread that uses them has ended.
        d.input.reset();
        d.decoder.reset();
    }
}

bool screen_capture::running() const {
    return impl_->is_running;
}

bool screen_capture::paused() const {
    return impl_->is_paused;
}

std::int64_t screen_capture::pictures() const {
    return impl_->delivered;
}

std::string screen_capture::error() const {
    std::lock_guard<std::mutex> hold(impl_->error_lock);
    return impl_->error;
}

}  // namespace pixora
