/*
 * Maps a chosen output path to one folder and one file per controller, and makes sure those
 * folders exist. The extension is dropped from the chosen path to form the base folder, but the
 * full file name is kept for the file inside every folder.
 */
#include "output/sd_paths.h"

#include <string>
#include <system_error>

#include "output/sd_error.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& p, const std::error_code& ec) {
    throw sd_error(what + " " + p.string() + ": " + ec.message());
}

}  // namespace

sd_file_set::sd_file_set(const fs::path& chosen) : name_(chosen.filename()) {
    // A path ending in a separator, ".", or ".." has no usable file name and is refused.
    if (name_.empty() || name_ == "." || name_ == "..") {
        throw sd_error("choose a file name for the SD files, not " + chosen.string());
    }
    base_ = fs::path(chosen).replace_extension();
}

fs::path sd_file_set::folder(int controller_index) const {
    return base_ / std::to_string(controller_index + 1);
}

fs::path sd_file_set::file(int controller_index) const {
    return folder(controller_index) / name_;
}

void ensure_folder(const fs::path& folder) {
    std::error_code ec;
    const auto status = fs::symlink_status(folder, ec);
    // symlink_status looks at a link itself, not its target, so a link or plain file with the
    // folder's name is removed before the folder is created.
    if (fs::exists(status) && !fs::is_directory(status)) {
        fs::remove(folder, ec);
        if (ec) {
            fail("cannot remove", folder, ec);
        }
    }
    fs::create_directories(folder, ec);
    if (ec) {
        fail("cannot create folder", folder, ec);
    }
}

}  // namespace pixora
