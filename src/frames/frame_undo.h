// One level of undo for the last delete or multiply of frames. The edit
// keeps the frames it replaced as "dat/data_bak.bin" and records in the
// project database the counters before it and which files it left behind;
// undoing puts the old frames and counters back in one project step. Once the
// frame file has changed in any other way (a capture, an import, a new grid)
// the undo is no longer offered, since it would throw that work away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "frames/frame_counters.h"
#include "frames/frame_store.h"
#include "project/language.h"

namespace pixora {

inline constexpr const char* kFrameUndoKey = "frames_undo";

enum class frame_edit_kind : std::uint8_t { delete_frames, multiply_frames };

// Enough of a file's identity to tell that nobody has written it since.
struct file_fingerprint {
    std::uint64_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t mtime_ns = 0;
    friend bool operator==(const file_fingerprint&, const file_fingerprint&) = default;
};
std::optional<file_fingerprint> fingerprint_of(const std::filesystem::path& file);

struct frame_undo_record {
    frame_edit_kind kind = frame_edit_kind::delete_frames;
    frame_counters before;    // the counters the undo restores
    file_fingerprint frames;  // "data.bin" as the edit left it
    file_fingerprint backup;  // "data_bak.bin", the frames before the edit
    friend bool operator==(const frame_undo_record&, const frame_undo_record&) = default;
};

// The record inside the caller's transaction (the edit's own step).
void write_frame_undo(sqlite_db& db, const frame_undo_record& record);
// The stored record, or nothing when there is none or it is damaged.
std::optional<frame_undo_record> read_frame_undo(sqlite_db& db);

// The edit that can be undone now, or nothing when there is none or the
// frames have changed since.
std::optional<frame_edit_kind> frame_undo_offered(const frame_store& store);

// Puts back the frames and counters from before the last delete or multiply.
// Returns false, changing nothing, when no undo is offered.
bool undo_frame_edit(const frame_store& store, frame_counters& counters);

// Gives the undo up: the frame file is about to change otherwise. Removes the
// kept frames first and the record last, so a crash between the two leaves a
// record without its file, which is never offered. Costs one read when
// there is nothing to give up.
void forget_frame_undo(const frame_store& store);

// "撤销删除" / "Undo delete" and so on, for the button and its messages.
std::string frame_undo_caption(frame_edit_kind kind, language lang);

}  // namespace pixora
