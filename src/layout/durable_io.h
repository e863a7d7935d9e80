// The steps that make a write durable: syncing a file or a folder and renaming
// a file into place. Each passes a numbered sync point first, so that a test
// can end the process there (PIXORA_CRASH_AT_SYNC=N) or make the step fail
// with an I/O error (PIXORA_FAIL_AT_SYNC=N) and prove that a crash or a failed
// write at any of them leaves the user's files whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "layout/error.h"

namespace pixora {

// A file-system step that failed; the message names the file and the cause.
class io_error : public error {
  public:
    using error::error;
};

// Counts one sync point; ends the process or throws io_error when the
// environment asks for it at this point. `what` names the step for the error.
void sync_point(std::string_view what);

// For tests inside one process: the `n`th sync point from now (1 = the next)
// ends the process with SIGKILL or fails with an I/O error; 0 cancels.
enum class sync_fault { crash, fail };
void plan_sync_fault(sync_fault kind, long long n);
// How many sync points this process has passed.
long long sync_points_passed();

// fsync of an open descriptor, after a sync point.
void sync_file(int fd, const std::filesystem::path& file);
// fsync of a file written and closed by other code (SQLite, a library).
void sync_path(const std::filesystem::path& file);
// fsync of a folder, so that renames and new names in it are on the disk.
void sync_folder(const std::filesystem::path& folder);

// rename(2) that replaces `to`, then syncs its folder.
void rename_durably(const std::filesystem::path& from, const std::filesystem::path& to);
// Swaps two existing names in one atomic step (both files or both folders),
// then syncs their folder.
void exchange_durably(const std::filesystem::path& a, const std::filesystem::path& b);
// Removes a file if it is there, then syncs its folder.
void remove_durably(const std::filesystem::path& file);

// Writes `data` to `file` (created or cut to zero) and syncs it; the caller
// renames it into place.
void write_file_synced(const std::filesystem::path& file, std::span<const std::uint8_t> data);
// The same without the sync, for a file a later step syncs or no crash needs.
void write_file_unsynced(const std::filesystem::path& file, std::span<const std::uint8_t> data);

}  // namespace pixora
