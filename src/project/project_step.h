// One change of a project as one step: new contents written beside their
// files, files kept under a second name, files removed, and database keys,
// landing together or not at all.
//
// The new content of a file is written to "<file>.<n>.staged", n numbering
// the steps. commit() syncs the staged files, then writes the caller's keys
// together with the list of the step's renames and removals in one database
// transaction: that commit is the point from which the step counts as done.
// The renames and removals follow; the list stays until the next step
// replaces it (finishing a done list again changes nothing), unless it
// removes files. Opening the project for writing runs
// finish_interrupted_step(), which completes the list of a committed step and
// deletes the staged files of one that never committed, so a crash at any
// point leaves the project exactly as it was before the step or after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "project/sqlite_db.h"

namespace pixora {

inline constexpr const char* kStagedSuffix = ".staged";
inline constexpr const char* kPendingStepKey = "pending_step";

class project_step {
  public:
    // `folder` is the project folder; every file of the step lies inside it.
    project_step(sqlite_db& db, std::filesystem::path folder);
    project_step(const project_step&) = delete;
    project_step& operator=(const project_step&) = delete;
    // A step that never committed removes what it staged.
    ~project_step();

    // The file to write the new content of `target` to. It replaces `target`
    // when the step commits; the caller writes it completely before commit().
    std::filesystem::path stage(const std::filesystem::path& target);
    // The file to write a patch of `target` to (see byte_patch.h); the patch
    // is written into `target` in place when the step commits, so a large
    // file changed in a few places costs what changed.
    std::filesystem::path stage_patch(const std::filesystem::path& target);
    // Keeps the present content of `file` as `keep_as` too (the old frames
    // set aside, say), whatever the step then does to `file`.
    void keep_copy(const std::filesystem::path& file, const std::filesystem::path& keep_as);
    // Removes `file` when the step commits.
    void remove(const std::filesystem::path& file);

    // Lands the step: `write_keys` runs inside the database transaction that
    // decides it. Throws, leaving the project as it was, when anything before
    // that transaction's commit fails.
    void commit(const std::function<void(sqlite_db&)>& write_keys = {});
    bool committed() const { return committed_; }

  private:
    struct op {
        char kind;  // 'R' rename staged -> target, 'P' patch target in place, 'D' remove target
        std::string from;
        std::string to;
    };
    std::string relative(const std::filesystem::path& file) const;
    // "<target><suffix>.staged", listed as an operation of `kind` on `target`.
    std::filesystem::path stage_as(char kind, const std::filesystem::path& target,
                                   const char* suffix);

    sqlite_db& db_;
    std::filesystem::path folder_;
    std::vector<op> ops_;
    std::vector<std::filesystem::path> staged_;
    std::uint64_t generation_ = 0;  // the number in the names of its staged files
    bool committed_ = false;
};

// Completes the renames and removals of a step that committed but was cut
// short, clears its list, and deletes staged files no committed step names.
// Needs the project's write lock. Returns whether anything was done.
bool finish_interrupted_step(sqlite_db& db, const std::filesystem::path& folder);

// For a reader that may not write: where each file of a committed but
// unfinished step is to be read from. A file the step removes reads as absent.
class pending_step_view {
  public:
    pending_step_view() = default;
    pending_step_view(sqlite_db& db, const std::filesystem::path& folder);
    std::filesystem::path resolve(const std::filesystem::path& file) const;
    bool removes(const std::filesystem::path& file) const;
    // The patch still to be written into `file` (see byte_patch.h), or empty.
    std::filesystem::path patch_of(const std::filesystem::path& file) const;
    bool empty() const { return renamed_.empty() && removed_.empty() && patched_.empty(); }

  private:
    std::map<std::filesystem::path, std::filesystem::path> renamed_;
    std::set<std::filesystem::path> removed_;
    std::map<std::filesystem::path, std::filesystem::path> patched_;
};

}  // namespace pixora
