// The one place that turns a project's controllers into output channels.
// For every controller, port and pixel slot it knows the grid cell that
// lights it and, for networked output, its channel numbers: the SD writer
// takes its slot order from here, the FSEQ writer and the live sender take
// their channel data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "layout/renumber.h"
#include "output/slot_encoder.h"

namespace pixora {

// Byte offsets into a frame of the lamps of one controller, in the order the
// SD writer emits them: entry n * lanes + p is pixel slot n of port p, or -1
// when the slot holds no lamp (also for ports the controller lacks and lanes
// beyond `ports`). Throws sd_error for a lamp outside the grid.
std::vector<std::int32_t> lamp_cells(const TController_Class& controller, int controller_index,
                                     int ports, int slots, int lanes, const frame_shape& grid);

// DMX universes hold at most 512 channels; 170 RGB pixels (510) by default so
// that no RGB pixel straddles two universes.
inline constexpr int kMaxUniverseChannels = 512;
inline constexpr int kDefaultUniverseChannels = 510;
inline constexpr int kMaxUniverse = 63999;  // the highest E1.31 universe

// What the channels of a project look like.
struct channel_layout {
    int ports = 1;                                    // P
    int slots = 1;                                    // L
    int rgb_class = 0;                                // lamp type: 0 RGB, 1 RGBW, 2 W
    int rgb_ord = 0;                                  // colour order index, as in the SD dialog
    std::array<int, 4> ceilings{255, 255, 255, 255};  // R, G, B, W
    int universe_channels = kDefaultUniverseChannels;
    // First universe of each controller; a controller without an entry (or
    // with 0) starts one after the previous controller's last universe.
    std::vector<int> start_universes;
};

// One controller's place on the wire.
struct controller_channels {
    int start_universe = 1;
    int universe_count = 0;
    std::int64_t first_channel = 0;  // 0-based, over all universes
    std::int64_t channel_count = 0;  // P * L * channels per lamp
};

class channel_map {
  public:
    // Throws sd_error for an unusable layout, a lamp outside the grid or two
    // controllers whose universes overlap.
    channel_map(const controller_list& controllers, const channel_layout& layout,
                const frame_shape& grid);

    int lamp_channels() const { return lamp_channels_; }
    int universe_channels() const { return universe_channels_; }
    const std::vector<controller_channels>& controllers() const { return controllers_; }
    const frame_shape& grid() const { return grid_; }
    // One past the highest channel any controller uses.
    std::int64_t channel_count() const { return channel_count_; }

    // Universe (1-based) and slot (0-based) of an absolute channel.
    int universe_of(std::int64_t channel) const {
        return static_cast<int>(channel / universe_channels_) + 1;
    }
    // The first channel of port `port`, slot `slot` of controller `j`.
    std::int64_t channel_of(std::size_t j, int port, int slot) const;

    // Writes every controller's channels of one frame (grid().frame_bytes()
    // bytes) into `channels` (channel_count() bytes); channels between
    // controllers are left as they are.
    void render(const std::uint8_t* frame, std::uint8_t* channels) const;

  private:
    struct lamp {
        std::int32_t cell;  // byte offset in the frame, -1: no lamp
        std::int64_t channel;
    };
    void place_controllers(const controller_list& controllers, const channel_layout& layout);
    void build_tables(const channel_layout& layout);

    frame_shape grid_;
    int ports_ = 0;
    int slots_ = 0;
    int lamp_channels_ = 3;
    int universe_channels_ = kDefaultUniverseChannels;
    std::array<std::uint8_t, 3> position_{0, 1, 2};  // where R, G, B go in a lamp's channels
    std::vector<controller_channels> controllers_;
    std::vector<lamp> lamps_;  // controller by controller, in SD slot order
    std::int64_t channel_count_ = 0;
    std::array<std::array<std::uint8_t, 256>, 4> clip_{};
};

}  // namespace pixora
