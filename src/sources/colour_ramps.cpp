/*
 * Builds the seven colour ramps for a level count and the gradients between two colours.
 * ramp_step, ramp_entry_width and build_ramps all check the level through level_index, which
 * throws source_error for an unknown one. Single ramps scale each slot's hue up from black; mixed
 * ramps walk one running colour from slot to slot.
 */
#include "sources/colour_ramps.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sources/source_error.h"

namespace pixora {

namespace {

// kSteps[i] is the step for the level count kRampLevels[i].
constexpr std::array<int, 6> kSteps = {37, 17, 8, 4, 2, 1};

// Which channels of a single-mode slot carry the intensity (R, G, B).
constexpr std::array<std::array<bool, 3>, kRampSlots> kSingleHues = {{
    {true, false, false},
    {false, true, false},
    {false, false, true},
    {true, true, false},
    {true, false, true},
    {false, true, true},
    {true, true, true},
}};

// The channel a mixed-mode slot changes after each entry, and in which direction.
struct hue_walk {
    int channel;  // 0 R, 1 G, 2 B
    int sign;
};
constexpr std::array<hue_walk, kRampSlots> kMixedWalks = {{
    {1, +1},  // red to yellow
    {0, -1},  // yellow to green
    {2, +1},  // green to cyan
    {1, -1},  // cyan to blue
    {0, +1},  // blue to magenta
    {1, +1},  // magenta to white
    {2, -1},  // white to yellow
}};

std::uint8_t byte_of(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

color_list_class colour_of(const std::array<int, 3>& c) {
    return {byte_of(c[0]), byte_of(c[1]), byte_of(c[2]), 0};
}

std::size_t level_index(int level_count) {
    const auto it = std::find(kRampLevels.begin(), kRampLevels.end(), level_count);
    if (it == kRampLevels.end()) {
        throw source_error("Unknown colour level count " + std::to_string(level_count) +
                           "; choose 8, 16, 32, 64, 128 or 256");
    }
    return std::size_t(it - kRampLevels.begin());
}

colour_ramps single_ramps(int n, int step) {
    colour_ramps ramps;
    for (int slot = 0; slot < kRampSlots; ++slot) {
        for (int j = 0; j < n; ++j) {
            // With n = 8 and step = 37, entry 7 would be 259 and is capped to 255, so each single
            // ramp ends at its full hue.
            const int a = std::min(j * step, 255);
            const auto& hue = kSingleHues[std::size_t(slot)];
            ramps[std::size_t(slot)].push_back(
                colour_of({hue[0] ? a : 0, hue[1] ? a : 0, hue[2] ? a : 0}));
        }
    }
    return ramps;
}

colour_ramps mixed_ramps(int n, int step) {
    colour_ramps ramps;
    // Shared across slots, so each slot starts one step past where the previous one ended, or on
    // the same colour when that channel had already hit its limit.
    std::array<int, 3> running = {0, 0, 0};
    for (int slot = 0; slot < kRampSlots; ++slot) {
        const hue_walk walk = kMixedWalks[std::size_t(slot)];
        for (int j = 0; j < n; ++j) {
            if (slot == 0) {
                // Channel 0 does not move in slot 0, so resetting it at every entry matters only
                // for the first.
                running[0] = 255;  // the red run starts at full red, not black
            }
            ramps[std::size_t(slot)].push_back(colour_of(running));
            running[std::size_t(walk.channel)] += walk.sign * step;
            for (int& v : running) {
                v = std::clamp(v, 0, 255);
            }
        }
    }
    return ramps;
}

}  // namespace

int ramp_step(int level_count) {
    return kSteps[level_index(level_count)];
}

int ramp_entry_width(int level_count) {
    level_index(level_count);
    // With 8 levels each entry is 64 pixels wide; with 256 levels it is 2.
    return 512 / level_count;
}

colour_ramps build_ramps(int level_count, bool mixed) {
    const int step = ramp_step(level_count);
    return mixed ? mixed_ramps(level_count, step) : single_ramps(level_count, step);
}

std::vector<color_list_class> gradient(color_list_class a, color_list_class b, int step) {
    if (step < 1) {
        // With a step of 0 the loop below would never end.
        throw source_error("A gradient needs a step of at least 1");
    }
    const std::array<int, 3> from = {a.R, a.G, a.B};
    const std::array<int, 3> to = {b.R, b.G, b.B};
    int distance = 0;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        // The widest channel difference sets the count: distance / step + 1 entries, each with W
        // 0.
        distance = std::max(distance, std::abs(to[ch] - from[ch]));
    }
    std::vector<color_list_class> out;
    out.reserve(std::size_t(distance / step) + 1);
    std::array<int, 3> cur = from;
    // Each channel moves a step before the push, so a itself appears only when a equals b; from
    // (0,0,0) to (10,4,0) with step 4 the entries are (4,4,0), (8,4,0) and (10,4,0).
    for (int o = 0; o <= distance; o += step) {
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const bool rising = from[ch] < to[ch];
            cur[ch] = rising ? std::min(cur[ch] + step, to[ch]) : std::max(cur[ch] - step, to[ch]);
        }
        out.push_back(colour_of(cur));
    }
    return out;
}

}  // namespace pixora
