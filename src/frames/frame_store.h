// The frames of one project as the frame operations see them: the folder
// that holds "dat/data.bin", the shape of a frame, and the project database
// that keeps the frame counters. Operations that change the frame file land
// the new counters in the same step, so the two never drift apart.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frames/frame_counters.h"
#include "frames/frame_grid.h"
#include "project/sqlite_db.h"

namespace pixora {

struct frame_store {
    sqlite_db& db;
    std::filesystem::path folder;  // the project folder
    frame_grid grid;
};

// The four counters' keys in the table "config".
inline constexpr const char* kCounterKeys[] = {"rgb_TotalFrames", "w_TotalFrames", "y_TotalFrames",
                                               "z_TotalFrames"};

// Writes one key of "config", whether or not the row exists yet; meant for
// use inside the caller's transaction.
void put_config_key(sqlite_db& db, const std::string& key, const std::string& value);
void erase_config_key(sqlite_db& db, const std::string& key);
std::optional<std::string> config_key(sqlite_db& db, const std::string& key);

// Writes the four counters as decimal text, inside the caller's transaction.
void write_frame_counters(sqlite_db& db, const frame_counters& c);
// The same in a transaction of its own: the counters are on the disk when it
// returns.
void store_frame_counters(sqlite_db& db, const frame_counters& c);
// The counters as stored; a missing or malformed key reads as 0.
frame_counters read_frame_counters(sqlite_db& db);

}  // namespace pixora
