// What opening a project does to bring the frame file and its counters into
// agreement before anything reads them. Frames beyond the stored total (an
// import or capture cut short before it committed its counters) are counted;
// a trailing part of a frame (a write cut short) is cut off; counters beyond
// the file are lowered to it, and the user is told. A "data_bak.bin" that no
// undo record names is what an interrupted edit of an earlier version left:
// it holds the frames from before that edit and is put back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "frames/frame_counters.h"
#include "frames/frame_store.h"
#include "project/language.h"

namespace pixora {

struct frames_check {
    bool backup_restored = false;              // an interrupted edit's frames were put back
    std::int64_t frames_counted = 0;           // whole frames found beyond the stored total
    std::uint64_t bytes_cut = 0;               // a trailing partial frame removed
    std::optional<std::int64_t> lowered_from;  // the total the counters claimed beyond the file
    bool anything() const {
        return backup_restored || frames_counted > 0 || bytes_cut > 0 || lowered_from;
    }
};

// What a reader finds: the counters as opening for writing would leave them,
// computed without changing any file.
frames_check inspect_frames(const std::filesystem::path& folder, const frame_grid& grid,
                            frame_counters& counters);

// Needs the project for writing. Finishes an interrupted project step first,
// then mends as above and stores the counters when they changed.
frames_check check_frames_on_open(const frame_store& store, frame_counters& counters);

// What the user is told, one sentence per finding; empty when nothing was found.
std::string frames_check_message(const frames_check& check, const frame_counters& now,
                                 language lang);

}  // namespace pixora
