/*
 * Converts networked-output settings to and from text rows of the project's config table, with one
 * row per field under a net_ key. Loading starts from defaults and overrides each field whose row
 * exists, parsing numbers strictly against their ranges. Storing checks the whole struct first,
 * then updates or inserts every row inside one transaction. Lists such as targets and start
 * universes are stored as comma-joined text.
 */
#include "output/output_settings.h"

#include <charconv>

#include "output/sd_error.h"
#include "project/kv_rows.h"
#include "project/project_database.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace {

constexpr const char* kTable = "config";

// Accepts only a complete decimal integer in min..max. "12" passes, while "12x", " 12", "" or a
// value too large for int throw sd_error, naming what and quoting the text.
int parse_number(std::string_view text, int min, int max, std::string_view what) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min ||
        v > max) {
        throw sd_error(std::string(what) + " must be a number from " + std::to_string(min) +
                       " to " + std::to_string(max) + ", not \"" + std::string(text) + "\"");
    }
    return v;
}

}  // namespace

std::string_view protocol_name(live_protocol p) {
    // Any value other than artnet is named e131.
    return p == live_protocol::artnet ? "artnet" : "e131";
}

live_protocol protocol_named(std::string_view name) {
    if (name == "e131") {
        return live_protocol::e131;
    }
    if (name == "artnet") {
        return live_protocol::artnet;
    }
    throw sd_error("the output protocol is e131 or artnet, not \"" + std::string(name) + "\"");
}

// "a,,b" gives {a, "", b} and "a," gives {a, ""}. Empty text gives no entries rather than one
// empty entry.
std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) {
        return out;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // On the last entry comma is npos, so comma - from is huge and substr takes the rest of
        // the text.
        out.emplace_back(text.substr(from, comma - from));
        if (comma == std::string_view::npos) {
            return out;
        }
        from = comma + 1;
    }
}

std::string join_list(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? "," : "") + items[i];
    }
    return out;
}

std::vector<int> parse_number_list(std::string_view text, int max, std::string_view what) {
    std::vector<int> out;
    for (const auto& item : split_list(text)) {
        // An empty entry reads as 0 and keeps its position: "1,,5" gives {1, 0, 5}.
        out.push_back(item.empty() ? 0 : parse_number(item, 0, max, what));
    }
    return out;
}

// Called before storing and by the live sender's constructor; its numeric ranges match the ones
// load_output_settings enforces.
void check_output_settings(const output_settings& s) {
    if (s.priority < 0 || s.priority > 200) {
        throw sd_error("the E1.31 priority is 0 to 200, not " + std::to_string(s.priority));
    }
    if (s.universe_channels < 1 || s.universe_channels > kMaxUniverseChannels) {
        throw sd_error("a universe holds 1 to 512 channels, not " +
                       std::to_string(s.universe_channels));
    }
    if (s.step_ms < 1 || s.step_ms > 255) {
        throw sd_error("the step time is 1 to 255 ms, not " + std::to_string(s.step_ms));
    }
    for (const int u : s.start_universes) {
        if (u < 0 || u > kMaxUniverse) {
            throw sd_error("universe " + std::to_string(u) + " is outside 1.." +
                           std::to_string(kMaxUniverse));
        }
    }
    for (const auto& t : s.targets) {
        // A comma would split the entry when the list is joined and read back, shifting the
        // positions of the targets after it.
        if (t.find_first_of(", \t") != std::string::npos) {
            throw sd_error("the target address \"" + t + "\" holds a comma or a space");
        }
    }
}

output_settings load_output_settings(project_database& db) {
    output_settings s;
    // Each lookup yields the content column for its key, or nothing when the row is absent, which
    // leaves the default in place.
    const auto row = [&](const char* key) { return read_kv(db.db(), kTable, key, "content"); };
    if (const auto v = row("net_protocol")) {
        s.protocol = protocol_named(*v);
    }
    if (const auto v = row("net_multicast")) {
        // Only 0 or 1 is accepted; any other number throws rather than counting as true.
        s.multicast = parse_number(*v, 0, 1, "net_multicast") == 1;
    }
    if (const auto v = row("net_targets")) {
        s.targets = split_list(*v);
    }
    if (const auto v = row("net_priority")) {
        s.priority = parse_number(*v, 0, 200, "net_priority");
    }
    if (const auto v = row("net_universe_size")) {
        s.universe_channels = parse_number(*v, 1, kMaxUniverseChannels, "net_universe_size");
    }
    if (const auto v = row("net_universes")) {
        s.start_universes = parse_number_list(*v, kMaxUniverse, "net_universes");
    }
    if (const auto v = row("net_step_ms")) {
        s.step_ms = parse_number(*v, 1, 255, "net_step_ms");
    }
    return s;
}

void store_output_settings(project_database& db, const output_settings& s) {
    check_output_settings(s);
    std::vector<std::string> universes;
    for (const int u : s.start_universes) {
        universes.push_back(std::to_string(u));
    }
    const std::pair<const char*, std::string> rows[] = {
        {"net_protocol", std::string(protocol_name(s.protocol))},
        {"net_multicast", s.multicast ? "1" : "0"},
        {"net_targets", join_list(s.targets)},
        {"net_priority", std::to_string(s.priority)},
        {"net_universe_size", std::to_string(s.universe_channels)},
        {"net_universes", join_list(universes)},
        {"net_step_ms", std::to_string(s.step_ms)},
    };
    // commit is reached only after all seven rows are written.
    sqlite_transaction tx(db.db());
    for (const auto& [key, value] : rows) {
        // Updates the row when its key exists; otherwise it inserts one, for projects whose config
        // lacks that key.
        if (read_kv(db.db(), kTable, key, "variable")) {
            db.set_text(kTable, key, value);
        } else {
            db.insert_datbase_jl_3(kTable, "variable", key, "content", value);
        }
    }
    tx.commit();
}

}  // namespace pixora
