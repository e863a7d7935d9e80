// The settings of networked output, kept in the project's "config" rows:
// protocol, where each controller's packets go, universes and priority.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/channel_map.h"

namespace pixora {

class project_database;

enum class live_protocol { e131, artnet };

inline constexpr int kDefaultStepMs = 25;  // the preview's playback step
inline constexpr int kDefaultPriority = 100;

struct output_settings {
    live_protocol protocol = live_protocol::e131;
    // E1.31 only: packets go to each universe's multicast group 239.255.x.y
    // instead of the controllers' addresses.
    bool multicast = false;
    // Target host of each controller; a controller without an entry uses the
    // last one given.
    std::vector<std::string> targets;
    int priority = kDefaultPriority;  // E1.31 priority 0..200
    int universe_channels = kDefaultUniverseChannels;
    std::vector<int> start_universes;  // per controller; 0 or missing: after the previous one
    int step_ms = kDefaultStepMs;
    friend bool operator==(const output_settings&, const output_settings&) = default;
};

std::string_view protocol_name(live_protocol p);  // "e131" or "artnet"
// Throws sd_error for a name that is neither.
live_protocol protocol_named(std::string_view name);

// Throws sd_error for a value outside its range.
void check_output_settings(const output_settings& s);

// Missing rows give the defaults; malformed rows throw sd_error.
output_settings load_output_settings(project_database& db);
// Writes every row (adding rows an older project lacks) in one transaction.
void store_output_settings(project_database& db, const output_settings& s);

// "a,b,c" and back; empty entries are kept so positions stay.
std::vector<std::string> split_list(std::string_view text);
std::string join_list(const std::vector<std::string>& items);
// Numbers 0..max, as in a universe list; throws sd_error naming `what`.
std::vector<int> parse_number_list(std::string_view text, int max, std::string_view what);

}  // namespace pixora
