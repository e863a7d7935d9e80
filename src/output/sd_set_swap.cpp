#include "output/sd_set_swap.h"

#include <sys/stat.h>

#include <system_error>

#include "layout/durable_io.h"
#include "output/sd_error.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

fs::path beside(const fs::path& base, const char* suffix) {
    fs::path p = base;
    p += suffix;
    return p;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void remove_tree(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) {
        throw sd_error("cannot delete " + p.string() + ": " + ec.message());
    }
}

// The old set, once the new one is in place: what cannot go now (a file the
// system refuses to delete) is tried again by the next write, which says why.
void remove_old(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

ino_t inode_of(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every folder of the tree, deepest first, so the names in it are on the disk.
void sync_tree(const fs::path& root) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            sync_folder(it->path());
        }
    }
    if (ec) {
        throw sd_error("cannot list " + root.string() + ": " + ec.message());
    }
    sync_folder(root);
}

}  // namespace

sd_set_staging::sd_set_staging(fs::path base)
    : base_(std::move(base)),
      staging_(beside(base_, ".staged")),
      previous_(beside(base_, ".previous")) {
    if (!present(base_) && present(previous_)) {
        rename_durably(previous_, base_);  // the old set, from between two renames
    }
    remove_tree(previous_);
    remove_tree(staging_);
    std::error_code ec;
    fs::create_directories(staging_, ec);
    if (ec) {
        throw sd_error("cannot create folder " + staging_.string() + ": " + ec.message());
    }
}

sd_set_staging::~sd_set_staging() {
    if (!landed_) {
        std::error_code ec;
        fs::remove_all(staging_, ec);
    }
}

void sd_set_staging::keep_other_entries(const std::set<std::string>& replaced) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(base_, ec))) {
        return;
    }
    for (fs::directory_iterator it(base_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (replaced.contains(name)) {
            continue;
        }
        const fs::path to = staging_ / name;
        std::error_code link_ec;
        fs::copy(it->path(), to,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                     fs::copy_options::create_hard_links,
                 link_ec);
        if (link_ec) {
            // No hard links here (FAT): a plain copy.
            fs::remove_all(to, link_ec);
            fs::copy(it->path(), to, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                     ec);
        }
    }
    if (ec) {
        throw sd_error("cannot keep the other files of " + base_.string() + ": " + ec.message());
    }
}

void sd_set_staging::land(const std::set<std::string>& replaced) {
    keep_other_entries(replaced);
    sync_tree(staging_);
    if (!present(base_)) {
        rename_durably(staging_, base_);
    } else {
        swap_in();
    }
    landed_ = true;
}

void sd_set_staging::swap_in() {
    const ino_t staged = inode_of(staging_);
    try {
        exchange_durably(staging_, base_);
    } catch (const io_error&) {
        if (inode_of(base_) == staged) {
            // Swapped; only making it durable failed. The old set goes all
            // the same, and the failure is told.
            landed_ = true;
            remove_old(staging_);
            throw;
        }
        swap_by_renames();
        return;
    }
    landed_ = true;
    remove_old(staging_);
}

void sd_set_staging::swap_by_renames() {
    rename_durably(base_, previous_);
    try {
        rename_durably(staging_, base_);
    } catch (...) {
        std::error_code ec;
        if (!present(base_)) {
            fs::rename(previous_, base_, ec);
        }
        throw;
    }
    landed_ = true;
    remove_old(previous_);
}

}  // namespace pixora
