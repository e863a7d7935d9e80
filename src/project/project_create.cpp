#include "project/project_create.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "layout/durable_io.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

std::string staging_prefix(const project_location& loc) {
    return "." + loc.folder.filename().string() + ".new-";
}

bool process_alive(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Hidden folders of this name whose maker has gone: a creation a crash cut short.
void remove_abandoned(const project_location& loc) {
    const std::string prefix = staging_prefix(loc);
    std::error_code ec;
    std::vector<fs::path> gone;
    for (const auto& e : fs::directory_iterator(loc.folder.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
            digits.size() < 10 && !process_alive(std::stol(digits))) {
            gone.push_back(e.path());
        }
    }
    for (const auto& p : gone) {
        fs::remove_all(p, ec);
    }
}

// Removes the hidden folder unless it was put in place.
class staging_folder {
  public:
    explicit staging_folder(fs::path path) : path_(std::move(path)) {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    staging_folder(const staging_folder&) = delete;
    staging_folder& operator=(const staging_folder&) = delete;
    ~staging_folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Every file and folder of the new project reaches the disk before it is
// put in place.
void sync_tree(const fs::path& root) {
    std::vector<fs::path> folders{root};
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_directory()) {
            folders.push_back(e.path());
        } else if (e.is_regular_file()) {
            const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                throw io_error("Cannot open \"" + e.path().string() +
                               "\": " + std::error_code(errno, std::generic_category()).message());
            }
            try {
                sync_file(fd, e.path());
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
        }
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        sync_folder(*it);
    }
}

}  // namespace

project_lock create_project_folder(const project_location& loc, bool replace,
                                   const std::string& program, language lang,
                                   const project_filler& fill) {
    fs::create_directories(loc.folder.parent_path());
    remove_abandoned(loc);
    const staging_folder staging(loc.folder.parent_path() /
                                 (staging_prefix(loc) + std::to_string(::getpid())));
    fs::create_directories(staging.path() / "dat");
    fs::create_directories(staging.path() / "tcontroller_list");
    const fs::path database = staging.path() / loc.database.filename();
    // The lock file moves with the folder, so the project is held from the
    // moment it appears.
    project_lock lock = project_lock::take(database, program, lang);
    fill(staging.path(), database);
    sync_tree(staging.path());
    // Once the new folder has its name, the project is made: a failure to
    // sync the parent folder afterwards is no reason to report it missing.
    struct stat made {};
    ::stat(database.c_str(), &made);
    const auto in_place = [&] {
        struct stat now {};
        return ::stat(loc.database.c_str(), &now) == 0 && now.st_ino == made.st_ino &&
               now.st_dev == made.st_dev;
    };
    std::error_code ec;
    try {
        if (fs::exists(loc.folder, ec) && !fs::is_empty(loc.folder, ec)) {
            if (!replace) {
                throw io_error("\"" + loc.folder.string() + "\" exists");
            }
            const project_lock old = project_lock::take(loc.database, program, lang);
            exchange_durably(staging.path(), loc.folder);
            // The staging guard now removes the replaced contents.
        } else {
            rename_durably(staging.path(), loc.folder);
        }
    } catch (const io_error&) {
        if (!in_place()) {
            throw;
        }
    }
    return lock;
}

}  // namespace pixora
