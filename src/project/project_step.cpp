#include "project/project_step.h"

#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <sstream>
#include <system_error>

#include "layout/byte_patch.h"
#include "layout/durable_io.h"
#include "project/db_error.h"
#include "project/kv_rows.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Folders of a project that may hold staged files.
const char* const kStepFolders[] = {"", "tcontroller_list", "dat"};

struct parsed_op {
    char kind;
    fs::path from;
    fs::path to;
};

// A name from the list stored in the database: relative, inside the project
// folder, never climbing out of it, whatever the database says.
fs::path checked_name(const fs::path& folder, const std::string& name, const fs::path& db_file) {
    const fs::path rel = fs::path(name).lexically_normal();
    bool ok = !name.empty() && rel.is_relative() && !rel.empty();
    for (const auto& part : rel) {
        ok = ok && part != ".." && part != ".";
    }
    if (!ok) {
        throw db_error(db_file.string() + ": the unfinished change names \"" + name +
                       "\", which is not a file of the project");
    }
    return folder / rel;
}

std::vector<parsed_op> read_pending(sqlite_db& db, const fs::path& folder) {
    const auto text = read_kv(db, "config", kPendingStepKey, "content");
    std::vector<parsed_op> ops;
    if (!text || text->empty()) {
        return ops;
    }
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        const std::string kind = line.substr(0, tab);
        const std::string rest = tab == std::string::npos ? "" : line.substr(tab + 1);
        const auto tab2 = rest.find('\t');
        if ((kind == "R" || kind == "P") && tab2 != std::string::npos &&
            rest.substr(0, tab2).ends_with(kStagedSuffix)) {
            ops.push_back({kind[0], checked_name(folder, rest.substr(0, tab2), db.path()),
                           checked_name(folder, rest.substr(tab2 + 1), db.path())});
        } else if (kind == "D" && tab2 == std::string::npos) {
            ops.push_back({'D', {}, checked_name(folder, rest, db.path())});
        } else {
            throw db_error(db.path().string() + ": the record of an unfinished change is damaged");
        }
    }
    return ops;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Each step is done once: a rename or patch whose staged file is gone
// happened, a removal of a missing file happened. A patch cut short is
// written again whole, and so is one whose removal a crash undid: its bytes
// are already in place, since every later change of the file is a later step
// that replaces the list first. Returns whether anything was left to do.
bool apply(const std::vector<parsed_op>& ops) {
    bool done = false;
    for (const auto& o : ops) {
        if (o.kind == 'R' && present(o.from)) {
            rename_durably(o.from, o.to);
            done = true;
        } else if (o.kind == 'P' && present(o.from)) {
            apply_patch_file(o.from, o.to);
            // No sync: see above.
            std::error_code ec;
            fs::remove(o.from, ec);
            done = true;
        } else if (o.kind == 'D' && present(o.to)) {
            remove_durably(o.to);
            done = true;
        }
    }
    return done;
}

bool removes_files(const std::vector<parsed_op>& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const parsed_op& o) { return o.kind == 'D'; });
}

// The number in a staged name "<file>.<n>.staged", 0 for other names.
std::uint64_t generation_of(const fs::path& staged) {
    const std::string stem = staged.stem().string();  // "<file>.<n>"
    const auto dot = stem.rfind('.');
    const std::string digits = dot == std::string::npos ? "" : stem.substr(dot + 1);
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::stoull(digits);
}

void clear_pending(sqlite_db& db) {
    db.prepare("DELETE FROM config WHERE variable = ?1").bind(1, kPendingStepKey).run();
}

// Completes a committed step's list `ops`; returns whether anything of it
// was left to do. A list that only renames and patches stays once done (see
// project_step::commit); one that removes files is cleared, since a file of
// that name may come back later.
bool complete(sqlite_db& db, const std::vector<parsed_op>& ops) {
    const bool done = apply(ops);
    if (removes_files(ops)) {
        clear_pending(db);
    }
    return done;
}

void link_or_copy(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return;
    }
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw io_error("Cannot copy \"" + from.string() + "\" to \"" + to.string() +
                       "\": " + ec.message());
    }
}

}  // namespace

// A committed step whose renames failed earlier in this process lands first:
// its staged files carry the user's last change, and stage() would replace them.
// Its staged files take the next number after those the last list names, so
// a list that stays once done never names a file of a later step.
project_step::project_step(sqlite_db& db, fs::path folder) : db_(db), folder_(std::move(folder)) {
    const auto ops = read_pending(db_, folder_);
    complete(db_, ops);
    for (const auto& o : ops) {
        if (o.kind != 'D') {
            generation_ = std::max(generation_, generation_of(o.from) + 1);
        }
    }
    generation_ = std::max<std::uint64_t>(generation_, 1);
}

project_step::~project_step() {
    if (committed_) {
        return;
    }
    for (const auto& f : staged_) {
        std::error_code ec;
        fs::remove(f, ec);
    }
}

std::string project_step::relative(const fs::path& file) const {
    const fs::path rel = file.lexically_normal().lexically_relative(folder_.lexically_normal());
    if (rel.empty() || rel.native().starts_with("..")) {
        throw io_error("\"" + file.string() + "\" is not inside the project folder \"" +
                       folder_.string() + "\"");
    }
    return rel.string();
}

fs::path project_step::stage_as(char kind, const fs::path& target, const char* suffix) {
    fs::path staged = target;
    staged += suffix;
    staged += "." + std::to_string(generation_) + kStagedSuffix;
    ops_.push_back({kind, relative(staged), relative(target)});
    std::error_code ec;
    fs::remove(staged, ec);
    staged_.push_back(staged);
    return staged;
}

fs::path project_step::stage(const fs::path& target) {
    return stage_as('R', target, "");
}

fs::path project_step::stage_patch(const fs::path& target) {
    return stage_as('P', target, ".patch");
}

void project_step::keep_copy(const fs::path& file, const fs::path& keep_as) {
    const fs::path staged = stage(keep_as);
    link_or_copy(file, staged);
}

void project_step::remove(const fs::path& file) {
    ops_.push_back({'D', {}, relative(file)});
}

void project_step::commit(const std::function<void(sqlite_db&)>& write_keys) {
    // A step left unfinished by an earlier failure landed when this one began,
    // so its list may be overwritten.
    std::set<fs::path> folders;
    for (const auto& f : staged_) {
        sync_path(f);
        folders.insert(f.parent_path());
    }
    for (const auto& d : folders) {
        sync_folder(d);
    }
    std::string list;
    for (const auto& o : ops_) {
        list += o.kind == 'D' ? "D\t" + o.to + "\n"
                              : std::string(1, o.kind) + "\t" + o.from + "\t" + o.to + "\n";
    }
    {
        sqlite_transaction tx(db_);
        if (write_keys) {
            write_keys(db_);
        }
        db_.prepare("INSERT OR REPLACE INTO config (variable, content) VALUES (?1, ?2)")
            .bind(1, kPendingStepKey)
            .bind(2, list)
            .run();
        tx.commit();
    }
    committed_ = true;
    // From here the step is done: what fails now is finished at the next step
    // or the next opening, never undone. Every rename, patch and removal is
    // synced, so the list may stay: finishing it again does nothing, and
    // clearing it would cost a second transaction. The next step's commit
    // replaces it.
    try {
        std::vector<parsed_op> ops;
        for (const auto& o : ops_) {
            ops.push_back({o.kind, o.kind == 'D' ? fs::path() : folder_ / o.from, folder_ / o.to});
        }
        complete(db_, ops);
    } catch (const std::exception&) {
    }
}

bool finish_interrupted_step(sqlite_db& db, const fs::path& folder) {
    bool changed = complete(db, read_pending(db, folder));
    for (const char* sub : kStepFolders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder / sub, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().native().ends_with(kStagedSuffix) && it->is_regular_file(ec)) {
                fs::remove(it->path(), ec);
                changed = true;
            }
        }
    }
    return changed;
}

pending_step_view::pending_step_view(sqlite_db& db, const fs::path& folder) {
    for (const auto& o : read_pending(db, folder)) {
        if (o.kind == 'R') {
            renamed_[o.to] = o.from;
        } else if (o.kind == 'P') {
            patched_[o.to] = o.from;
        } else {
            removed_.insert(o.to);
        }
    }
}

fs::path pending_step_view::resolve(const fs::path& file) const {
    const auto it = renamed_.find(file);
    return it != renamed_.end() && present(it->second) ? it->second : file;
}

fs::path pending_step_view::patch_of(const fs::path& file) const {
    const auto it = patched_.find(file);
    return it != patched_.end() && present(it->second) ? it->second : fs::path();
}

bool pending_step_view::removes(const fs::path& file) const {
    return removed_.contains(file) && !renamed_.contains(file);
}

}  // namespace pixora
