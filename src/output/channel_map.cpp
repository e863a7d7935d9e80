/*
 * Turns a project's controllers into a flat table of lamps, each pairing a byte offset in a frame
 * with its first output channel, so rendering a frame is one pass over that table. The constructor
 * validates the layout and grid, then places each controller on its universes and gathers its
 * lamps through lamp_cells, then builds the per-colour ceiling tables. Lamps are stored in SD slot
 * order while channels are numbered port by port, so render writes to scattered positions.
 */
#include "output/channel_map.h"

#include <algorithm>
#include <string>

#include "output/sd_error.h"
#include "output/sd_format.h"

namespace pixora {

namespace {

std::string lamp_name(int controller_index, int port, int slot) {
    return "lamp (controller " + std::to_string(controller_index + 1) + ", port " +
           std::to_string(port) + ", pixel " + std::to_string(slot) + ")";
}

void check_universes(const channel_layout& layout) {
    if (layout.universe_channels < 1 || layout.universe_channels > kMaxUniverseChannels) {
        throw sd_error("a universe holds 1 to 512 channels, not " +
                       std::to_string(layout.universe_channels));
    }
    for (const int u : layout.start_universes) {
        if (u < 0 || u > kMaxUniverse) {
            throw sd_error("universe " + std::to_string(u) + " is outside 1.." +
                           std::to_string(kMaxUniverse));
        }
    }
}

}  // namespace

std::vector<std::int32_t> lamp_cells(const TController_Class& controller, int controller_index,
                                     int ports, int slots, int lanes, const frame_shape& grid) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(slots) * lanes, -1);
    // Only ports that the controller has and that fit both `ports` and `lanes` are read, so a
    // controller with fewer ports leaves its other lanes at -1.
    const int present = std::min({ports, lanes, controller.get_port_n()});
    for (int p = 0; p < present; ++p) {
        const auto& list = controller.port(p);
        // A port with more lamps than `slots` is cut at `slots`; one with fewer leaves the rest at
        // -1.
        const int stored = std::min(slots, static_cast<int>(list.size()));
        for (int n = 0; n < stored; ++n) {
            if (list[n].is_empty_slot()) {
                continue;
            }
            const auto& at = list[n].dot_true;
            if (at.h < 0 || at.h >= grid.rows || at.w < 0 || at.w >= grid.cols) {
                throw sd_error(lamp_name(controller_index, p, n) + " stands at row " +
                               std::to_string(at.h) + ", column " + std::to_string(at.w) +
                               ", outside the " + std::to_string(grid.rows) + " x " +
                               std::to_string(grid.cols) + " grid");
            }
            // Frames hold four bytes a cell, row-major: in a 10-column grid a lamp at row 2,
            // column 3 gives (2 * 10 + 3) * 4 = 92.
            cells[static_cast<std::size_t>(n) * lanes + p] =
                static_cast<std::int32_t>((at.h * grid.cols + at.w) * 4);
        }
    }
    return cells;
}

channel_map::channel_map(const controller_list& controllers, const channel_layout& layout,
                         const frame_shape& grid)
    : grid_(grid) {
    check_shape({sd_format::byte_format, layout.ports, layout.slots, layout.rgb_class});
    check_frame_shape(grid);
    check_universes(layout);
    ports_ = layout.ports;
    slots_ = layout.slots;
    lamp_channels_ = channels_of_lamp_type(layout.rgb_class);
    universe_channels_ = layout.universe_channels;
    position_ = colour_order_at(layout.rgb_ord).position;
    place_controllers(controllers, layout);
    build_tables(layout);
}

void channel_map::place_controllers(const controller_list& controllers,
                                    const channel_layout& layout) {
    // Every controller gets the same channel count, whatever its lamps: 4 ports, 100 slots and RGB
    // lamps give 4 * 100 * 3 = 1200.
    const std::int64_t count = std::int64_t{ports_} * slots_ * lamp_channels_;
    int next = 1;
    for (std::size_t j = 0; j < controllers.size(); ++j) {
        controller_channels c;
        const int asked = j < layout.start_universes.size() ? layout.start_universes[j] : 0;
        c.start_universe = asked > 0 ? asked : next;
        // Universes round up: 1200 channels at 510 a universe need (1200 + 509) / 510 = 3, so a
        // controller starting at universe 1 ends at 3 and the next automatic one starts at 4.
        c.universe_count = static_cast<int>((count + universe_channels_ - 1) / universe_channels_);
        c.first_channel = std::int64_t{c.start_universe - 1} * universe_channels_;
        c.channel_count = count;
        const int last = c.start_universe + c.universe_count - 1;
        if (last > kMaxUniverse) {
            throw sd_error("controller " + std::to_string(j + 1) + " would need universes up to " +
                           std::to_string(last) + "; the highest is " +
                           std::to_string(kMaxUniverse));
        }
        // Two universe ranges overlap when each starts no later than the other ends; only
        // controllers already placed are compared, so each pair is checked once.
        for (std::size_t k = 0; k < controllers_.size(); ++k) {
            const auto& o = controllers_[k];
            if (c.start_universe <= o.start_universe + o.universe_count - 1 &&
                o.start_universe <= last) {
                throw sd_error("controllers " + std::to_string(k + 1) + " and " +
                               std::to_string(j + 1) + " share universes; give controller " +
                               std::to_string(j + 1) + " another start universe");
            }
        }
        channel_count_ = std::max(channel_count_, c.first_channel + count);
        next = last + 1;
        // The controller is pushed before its lamps are added because channel_of looks it up by
        // index in controllers_.
        controllers_.push_back(c);
        const auto cells =
            lamp_cells(*controllers[j], static_cast<int>(j), ports_, slots_, ports_, grid_);
        // Lamps go slot-major (all ports of slot 0, then slot 1), the SD order, while channel_of
        // numbers channels port by port.
        for (int n = 0; n < slots_; ++n) {
            for (int p = 0; p < ports_; ++p) {
                lamps_.push_back(
                    {cells[static_cast<std::size_t>(n) * ports_ + p], channel_of(j, p, n)});
            }
        }
    }
}

void channel_map::build_tables(const channel_layout& layout) {
    for (int ch = 0; ch < 4; ++ch) {
        // Each table maps a value to the smaller of it and the ceiling: with a ceiling of 200, 230
        // becomes 200 and 150 stays 150. Tables 0 to 3 are R, G, B, W.
        const int ceiling = std::clamp(layout.ceilings[ch], 0, 255);
        for (int v = 0; v < 256; ++v) {
            clip_[ch][v] = static_cast<std::uint8_t>(std::min(v, ceiling));
        }
    }
}

std::int64_t channel_map::channel_of(std::size_t j, int port, int slot) const {
    // With 100 slots and three channels a lamp, port 1, slot 5 starts (1 * 100 + 5) * 3 = 315
    // channels after the controller's first.
    return controllers_.at(j).first_channel + (std::int64_t{port} * slots_ + slot) * lamp_channels_;
}

void channel_map::render(const std::uint8_t* frame, std::uint8_t* channels) const {
    // A lamp with no cell reads these zeros, and every table maps 0 to 0, so its channels are
    // written black.
    static constexpr std::uint8_t kBlack[4] = {};
    for (const lamp& l : lamps_) {
        const std::uint8_t* c = l.cell >= 0 ? frame + l.cell : kBlack;
        std::uint8_t* out = channels + l.channel;
        const std::uint8_t r = clip_[0][c[0]];
        const std::uint8_t g = clip_[1][c[1]];
        const std::uint8_t b = clip_[2][c[2]];
        if (lamp_channels_ == 1) {
            // W lamps: the W layer when it is lit, else the brightest colour,
            // as the SD writer drives them.
            out[0] = c[3] != 0 ? clip_[3][c[3]] : std::max({r, g, b});
            continue;
        }
        // position_ places each colour by the lamp's colour order; for RGBW lamps W always takes
        // the fourth channel.
        out[position_[0]] = r;
        out[position_[1]] = g;
        out[position_[2]] = b;
        if (lamp_channels_ == 4) {
            out[3] = clip_[3][c[3]];
        }
    }
}

}  // namespace pixora
