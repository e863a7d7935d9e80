/*
 * Stores the undo record for the last delete or multiply as one space-separated text row in
 * "config". It checks that record against fingerprints of the frame file and its backup, and then
 * carries out the undo or gives it up. valid_record is the one gate for both offering and undoing:
 * the stored fingerprints must match the files as they are on disk now. The undo goes through a
 * project_step whose commit writes the restored counters and removes the record in one go.
 */
#include "frames/frame_undo.h"

#include <sys/stat.h>

#include <array>
#include <sstream>

#include "frames/frame_paths.h"
#include "layout/durable_io.h"
#include "project/project_step.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Indexed by frame_edit_kind. These words are what the stored text holds, so a record whose word
// matches neither is rejected.
constexpr const char* kKindNames[] = {"delete", "multiply"};
// Indexed by frame_edit_kind like kKindNames: Chinese, English and traditional Chinese.
constexpr tr_text kUndoCaptions[] = {{"撤销删除", "Undo delete", "撤消刪除"},
                                     {"撤销加倍", "Undo multiply", "撤消加倍"}};

void put(std::ostream& out, const file_fingerprint& f) {
    // Each field is written with a leading space, so a fingerprint can follow the counters
    // directly.
    out << ' ' << f.size << ' ' << f.inode << ' ' << f.mtime_ns;
}

bool get(std::istream& in, file_fingerprint& f) {
    return static_cast<bool>(in >> f.size >> f.inode >> f.mtime_ns);
}

}  // namespace

// Returns nothing for a missing path or for anything that is not a regular file. Nothing never
// equals a stored fingerprint.
std::optional<file_fingerprint> fingerprint_of(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // Joins seconds and nanoseconds into one count: 5 s and 250 ns give 5000000250.
    return file_fingerprint{std::uint64_t(st.st_size), std::uint64_t(st.st_ino),
                            std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

void write_frame_undo(sqlite_db& db, const frame_undo_record& r) {
    std::ostringstream out;
    const frame_counters& b = r.before;
    // Gives text such as "delete 120 0 0 0" followed by size, inode and mtime for the frame file
    // and then for the backup.
    out << kKindNames[int(r.kind)] << ' ' << b.rgb_TotalFrames << ' ' << b.w_TotalFrames << ' '
        << b.y_TotalFrames << ' ' << b.z_TotalFrames;
    put(out, r.frames);
    put(out, r.backup);
    put_config_key(db, kFrameUndoKey, out.str());
}

std::optional<frame_undo_record> read_frame_undo(sqlite_db& db) {
    const auto text = config_key(db, kFrameUndoKey);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string kind;
    frame_undo_record r;
    frame_counters& b = r.before;
    in >> kind >> b.rgb_TotalFrames >> b.w_TotalFrames >> b.y_TotalFrames >> b.z_TotalFrames;
    // A missing or unparsable field, or an unknown kind, rejects the whole record. Extra trailing
    // text is ignored.
    if (!in || !get(in, r.frames) || !get(in, r.backup) ||
        (kind != kKindNames[0] && kind != kKindNames[1])) {
        return std::nullopt;
    }
    r.kind =
        kind == kKindNames[0] ? frame_edit_kind::delete_frames : frame_edit_kind::multiply_frames;
    return r;
}

namespace {

// The record, when both files are still exactly as the edit left them.
std::optional<frame_undo_record> valid_record(const frame_store& store) {
    std::optional<frame_undo_record> r = read_frame_undo(store.db);
    // Compares an optional with a value, so a file that has gone counts as changed.
    if (!r || fingerprint_of(frame_file_path(store.folder)) != r->frames ||
        fingerprint_of(frame_backup_path(store.folder)) != r->backup) {
        return std::nullopt;
    }
    return r;
}

}  // namespace

std::optional<frame_edit_kind> frame_undo_offered(const frame_store& store) {
    const auto r = valid_record(store);
    return r ? std::optional(r->kind) : std::nullopt;
}

bool undo_frame_edit(const frame_store& store, frame_counters& counters) {
    const std::optional<frame_undo_record> r = valid_record(store);
    if (!r) {
        return false;
    }
    const fs::path backup = frame_backup_path(store.folder);
    project_step step(store.db, store.folder);
    step.keep_copy(backup, frame_file_path(store.folder));
    step.remove(backup);
    // The restored counters and the removal of the record commit together, so a committed undo is
    // never offered a second time.
    step.commit([&](sqlite_db& db) {
        write_frame_counters(db, r->before);
        erase_config_key(db, kFrameUndoKey);
    });
    // The caller's counters change only after the commit has returned.
    counters = r->before;
    // The step counts as done once committed; if landing its files failed,
    // this tries again and reports a second failure.
    finish_interrupted_step(store.db, store.folder);
    return true;
}

void forget_frame_undo(const frame_store& store) {
    if (!config_key(store.db, kFrameUndoKey)) {
        return;
    }
    remove_durably(frame_backup_path(store.folder));
    sqlite_transaction tx(store.db);
    erase_config_key(store.db, kFrameUndoKey);
    tx.commit();
}

std::string frame_undo_caption(frame_edit_kind kind, language lang) {
    // Indexes the captions by kind, in the same order as the enum.
    return kUndoCaptions[int(kind)].in(lang);
}

}  // namespace pixora
