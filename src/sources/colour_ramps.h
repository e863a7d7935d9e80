// The seven ready-made colour ramps of the colour-effect generator and the
// gradient between two colours, built for one of the six level counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "layout/records.h"

namespace pixora {

inline constexpr int kRampSlots = 7;
inline constexpr std::array<int, 6> kRampLevels = {8, 16, 32, 64, 128, 256};
inline constexpr int kDefaultRampLevel = 32;

using colour_ramp = std::vector<color_list_class>;
using colour_ramps = std::array<colour_ramp, kRampSlots>;

// The step S between ramp entries for a level count: 37, 17, 8, 4, 2, 1.
// Throws source_error for a count not in kRampLevels.
int ramp_step(int level_count);
// Drawing width of one entry in the 512-pixel ramp picture (512 div N).
int ramp_entry_width(int level_count);

// Slots 0..6 (shown as 1..7). Single mode: each slot brightens one fixed hue
// from black. Mixed mode: one running colour is carried from slot to slot,
// walking red, yellow, green, cyan, blue, magenta, white and back to yellow.
colour_ramps build_ramps(int level_count, bool mixed);

// The colours from a towards b in steps of `step` on every channel: a itself
// is left out, b is the last entry, and (largest channel distance div step)
// + 1 entries are made. W is 0. Throws source_error for step < 1.
std::vector<color_list_class> gradient(color_list_class a, color_list_class b, int step);

}  // namespace pixora
