/*
 * Streams a range of frames from the frame file to every universe of every controller, on a thread
 * of its own. The constructor derives one universe_out per universe, each with its channel slice,
 * destination and sequence counter, then opens the frame file and checks the range. start launches
 * run, which sleeps until each step's due time, reads the frame, renders it through the channel
 * map and sends one packet per universe. mutex_ guards stop_asked_, followed_frame_ and stats_,
 * because the caller's thread sets or reads them through show_frame, stop, wait and stats.
 */
#include "output/live_sender.h"

#include <fcntl.h>

#include <algorithm>
#include <random>

#include "output/dmx_packets.h"
#include "output/sd_error.h"

namespace pixora {

// One outgoing universe: its number, its controller's index in the map, the offset and length of
// its slice of the rendered channel buffer, its destination, and its packet sequence counter.
struct live_sender::universe_out {
    std::uint16_t universe;
    std::size_t controller;
    std::int64_t first_channel;
    std::size_t channels;
    ipv4_endpoint to;
    std::uint8_t sequence;
};

namespace {

// Picks controller j's host: its own entry, else the last entry when the list is shorter; an empty
// entry falls back to the first. With targets {a, "", c}, controller 1 gets a and controller 5
// gets c.
std::string target_of(const output_settings& s, std::size_t controller) {
    if (s.targets.empty()) {
        throw sd_error("no target address given for the live output");
    }
    const std::string& t = controller < s.targets.size() ? s.targets[controller] : s.targets.back();
    return t.empty() ? s.targets.front() : t;
}

}  // namespace

live_sender::live_sender(live_job job) : job_(std::move(job)) {
    check_output_settings(job_.settings);
    const bool artnet = job_.settings.protocol == live_protocol::artnet;
    const std::uint16_t port = artnet ? kArtNetPort : kE131Port;
    const auto& map = job_.map;
    for (std::size_t j = 0; j < map.controllers().size(); ++j) {
        const auto& c = map.controllers()[j];
        // Multicast applies to E1.31 only; with it, no target is resolved and each universe is
        // sent to its own group address.
        const bool multicast = !artnet && job_.settings.multicast;
        const ipv4_endpoint unicast =
            multicast ? ipv4_endpoint{} : resolve_target(target_of(job_.settings, j), port);
        for (int u = 0; u < c.universe_count; ++u) {
            const int universe = c.start_universe + u;
            // Art-Net carries the universe in a 15-bit port address, so 32767 is the highest it
            // can carry.
            if (artnet && universe > 0x7FFF) {
                throw sd_error("Art-Net addresses universes up to 32767, not " +
                               std::to_string(universe));
            }
            // Universes lie end to end in the channel buffer: universe u starts at (u - 1) *
            // universe_channels, so universe 3 with 512 channels starts at 1024.
            const std::int64_t first = std::int64_t{universe - 1} * map.universe_channels();
            // The slice is cut short at the controller's last channel, so the last universe of a
            // controller can carry fewer channels.
            const std::int64_t end =
                std::min(first + map.universe_channels(), c.first_channel + c.channel_count);
            const auto number = static_cast<std::uint16_t>(universe);
            universes_.push_back(
                {number, j, first, static_cast<std::size_t>(end - first),
                 multicast ? ipv4_endpoint{e131_multicast_group(number), port} : unicast, 0});
        }
    }
    const std::int64_t frame_bytes = map.grid().frame_bytes();
    frames_ = posix_fd(job_.frame_file, O_RDONLY);
    // Counts whole frames only; a trailing partial frame is not counted.
    const std::int64_t held = frames_.size() / frame_bytes;
    // The range is 0-based and inclusive; the message shows it 1-based.
    if (job_.first_frame < 0 || job_.last_frame < job_.first_frame || job_.last_frame >= held) {
        throw sd_error("frames " + std::to_string(job_.first_frame + 1) + " to " +
                       std::to_string(job_.last_frame + 1) + " are not all in the show of " +
                       std::to_string(held) + " frames");
    }
    if (job_.step.count() <= 0) {
        throw sd_error("the live output needs a step time above zero");
    }
    frame_.resize(static_cast<std::size_t>(frame_bytes));
    channels_.assign(static_cast<std::size_t>(map.channel_count()), 0);
    // Fills the 16-byte E1.31 source CID with random bytes, so each sender object appears to
    // receivers as a new source.
    std::random_device device;
    for (auto& b : cid_) {
        b = static_cast<std::uint8_t>(device());
    }
    stats_.packets.assign(map.controllers().size(), 0);
    followed_frame_ = job_.first_frame;
    // Without an injected link, packets go out through a UDP socket.
    if (!job_.link) {
        job_.link = std::make_unique<udp_sender>();
    }
}

live_sender::~live_sender() {
    stop();
}

void live_sender::start() {
    std::lock_guard lock(mutex_);
    // A thread that is still joinable makes a second start do nothing.
    if (thread_.joinable()) {
        return;
    }
    stop_asked_ = false;
    stats_.running = true;
    thread_ = std::thread([this] { run(); });
}

void live_sender::show_frame(std::int64_t k) {
    std::lock_guard lock(mutex_);
    // run reads this only when follow is set; the clamp keeps the frame it reads inside the range
    // checked by the constructor.
    followed_frame_ = std::clamp(k, job_.first_frame, job_.last_frame);
}

void live_sender::stop() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock before notifying, so run cannot miss it between its
        // predicate check and its wait.
        stop_asked_ = true;
    }
    wake_.notify_all();
    // Join also waits for run's closing blackout. A second call finds no joinable thread and
    // returns after the notify.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void live_sender::wait() {
    std::unique_lock lock(mutex_);
    // Returns once run clears running after its final packets, whether it ended on stop, at the
    // end of the range or on an error. It returns at once if start was never called.
    wake_.wait(lock, [this] { return !stats_.running; });
}

live_stats live_sender::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void live_sender::fail(std::string message) {
    std::lock_guard lock(mutex_);
    // Keeps only the first message; later failures are dropped.
    if (stats_.error.empty()) {
        stats_.error = std::move(message);
    }
}

bool live_sender::read_frame(std::int64_t k) {
    try {
        // Frame k starts at byte k * frame_bytes of the file.
        frames_.seek_to(k * static_cast<std::int64_t>(frame_.size()));
        // Reaching fewer bytes means the end of the file came early; read errors arrive as
        // exceptions and are recorded by the catch.
        if (frames_.read_some(frame_.data(), frame_.size()) == frame_.size()) {
            return true;
        }
        fail("frame " + std::to_string(k + 1) + " cannot be read from " + job_.frame_file.string() +
             ": the file was shortened");
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return false;
}

bool live_sender::send_frame(const std::uint8_t* channels, bool terminated) {
    const bool artnet = job_.settings.protocol == live_protocol::artnet;
    std::string error;
    for (auto& u : universes_) {
        const std::span<const std::uint8_t> data(channels + u.first_channel, u.channels);
        if (artnet) {
            // The Art-Net counter runs 1 to 255 and then starts over at 1, never using 0.
            u.sequence = static_cast<std::uint8_t>(u.sequence == 255 ? 1 : u.sequence + 1);
            build_artdmx(packet_, u.sequence, u.universe, data);
        } else {
            e131_fields f;
            f.cid = cid_;
            f.source_name = job_.source_name;
            f.priority = static_cast<std::uint8_t>(job_.settings.priority);
            // The E1.31 sequence goes out as it stands, then steps up, wrapping from 255 to 0.
            f.sequence = u.sequence++;
            f.stream_terminated = terminated;
            f.universe = u.universe;
            build_e131(packet_, f, data);
        }
        // The first failed send ends the frame; the remaining universes get no packet.
        if (!job_.link->send(u.to, packet_, error)) {
            fail(error);
            return false;
        }
        // Counted under the lock because stats() may copy stats_ from another thread at the same
        // time.
        std::lock_guard lock(mutex_);
        ++stats_.packets[u.controller];
    }
    return true;
}

void live_sender::run() {
    using clock = std::chrono::steady_clock;
    const std::int64_t length = job_.last_frame - job_.first_frame + 1;
    bool healthy = true;
    const auto begin = clock::now();
    for (std::int64_t step = 0; healthy;) {
        {
            std::unique_lock lock(mutex_);
            // Waits until begin + step * job_.step, or returns true at once when stop is asked.
            // Due times are offsets from begin, so they do not drift.
            if (wake_.wait_until(lock, begin + step * job_.step, [this] { return stop_asked_; })) {
                break;
            }
        }
        // The frame due now: steps the sender missed are skipped, not queued.
        const std::int64_t due = (clock::now() - begin) / job_.step;
        // Without loop or follow the stream ends once the clock passes the range; with follow it
        // runs until it is stopped or fails.
        if (!job_.loop && !job_.follow && due >= length) {
            break;
        }
        // Wraps the due step into the range: with first frame 10, length 4 and due 9, frame 11 is
        // sent.
        std::int64_t k = job_.first_frame + due % length;
        if (job_.follow) {
            std::lock_guard lock(mutex_);
            k = followed_frame_;
        }
        healthy = read_frame(k);
        if (healthy) {
            // Zeroed each frame so that no value from the previous frame stays in channels that
            // render does not write.
            std::fill(channels_.begin(), channels_.end(), 0);
            job_.map.render(frame_.data(), channels_.data());
            healthy = send_frame(channels_.data(), false);
        }
        std::lock_guard lock(mutex_);
        if (healthy) {
            ++stats_.frames_sent;
            // due - step counts the steps skipped since the last wait: a wait for step 5 that
            // wakes at due 7 adds 2.
            stats_.frames_dropped += due - step;
            stats_.current_frame = k;
        }
        // The next wait targets the step after the frame just sent.
        step = due + 1;
    }
    if (healthy) {
        // Blackout, then tell E1.31 receivers the stream has ended.
        std::fill(channels_.begin(), channels_.end(), 0);
        healthy = send_frame(channels_.data(), false);
        // E1.31 then repeats the blackout three times with the stream-terminated flag set; Art-Net
        // sends it only once.
        for (int i = 0; healthy && i < 3 && job_.settings.protocol == live_protocol::e131; ++i) {
            healthy = send_frame(channels_.data(), true);
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared only after the final packets, so wait returns only when nothing more will be
        // sent.
        stats_.running = false;
    }
    wake_.notify_all();
}

}  // namespace pixora
