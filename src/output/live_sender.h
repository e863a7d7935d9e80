// Live output: plays frames to the controllers over E1.31 or Art-Net, one
// frame per step, on a thread of its own. The frame due is taken from the
// clock, so a late step skips frames instead of queueing them; a network
// error stops the stream and is reported once; stopping sends a blackout.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "output/channel_map.h"
#include "output/output_settings.h"
#include "output/posix_fd.h"
#include "output/udp_sender.h"

namespace pixora {

struct live_job {
    channel_map map;  // the sender keeps its own copy
    output_settings settings;
    std::filesystem::path frame_file;
    std::int64_t first_frame = 0;
    std::int64_t last_frame = 0;  // inclusive
    bool loop = false;
    // Follows another player (the animation page's preview) instead of the
    // clock: each step sends the frame last given to show_frame.
    bool follow = false;
    std::chrono::microseconds step{std::chrono::milliseconds(kDefaultStepMs)};
    std::string source_name = "Pixora";
    std::unique_ptr<packet_link> link;  // a UDP socket when unset
};

struct live_stats {
    bool running = false;
    std::int64_t frames_sent = 0;
    std::int64_t frames_dropped = 0;    // steps skipped because the sender was late
    std::int64_t current_frame = -1;    // the frame last sent
    std::vector<std::int64_t> packets;  // per controller
    std::string error;                  // the first network error; the stream stopped
};

class live_sender {
  public:
    // Resolves every target and checks the frame range. Throws sd_error.
    explicit live_sender(live_job job);
    live_sender(const live_sender&) = delete;
    live_sender& operator=(const live_sender&) = delete;
    ~live_sender();  // stops

    void start();
    // With `follow`: the frame to send from the next step on (clamped to the
    // job's range).
    void show_frame(std::int64_t k);
    // Stops the stream and blacks out every universe. Safe to call twice.
    void stop();
    // Waits until a stream without loop has played its last frame (or failed).
    void wait();
    live_stats stats() const;

  private:
    struct universe_out;
    void run();
    bool send_frame(const std::uint8_t* channels, bool terminated);
    bool read_frame(std::int64_t k);
    void fail(std::string message);

    live_job job_;
    std::vector<universe_out> universes_;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> channels_;
    std::vector<std::uint8_t> packet_;
    std::array<std::uint8_t, 16> cid_{};
    posix_fd frames_;  // read on the sender thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_asked_ = false;
    std::int64_t followed_frame_ = 0;
    live_stats stats_;
    std::thread thread_;
};

}  // namespace pixora
