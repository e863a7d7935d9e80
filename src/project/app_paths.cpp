/*
 * Decides which folder holds the delivered template files and which holds the files the program
 * writes, and makes the working copies. current_program_folders returns the override held under
 * g_mutex when set_program_folders has set one. Otherwise it gathers the executable's folder,
 * PIXORA_APP_DIR, XDG_DATA_HOME and the home folder into folder_clues and passes them to
 * resolve_program_folders. working_file asks for the folders on each call. When the two folders
 * differ, it creates the private data folder and copies a missing template there through
 * copy_if_missing, which writes a temporary file and hard-links it into place.
 */
#include "project/app_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "layout/durable_io.h"

#ifndef PIXORA_TEMPLATES_FROM_BIN
#define PIXORA_TEMPLATES_FROM_BIN "../share/pixora"
#endif

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Guards g_override only; resolving the folders from the environment runs without it.
std::mutex g_mutex;
std::optional<program_folders> g_override;

// A variable that is unset and one set to the empty string both give nullopt.
std::optional<fs::path> env_path(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::optional<fs::path>(v) : std::nullopt;
}

std::optional<fs::path> home_dir() {
    if (auto home = env_path("HOME")) {
        return home;
    }
    // sysconf returns -1 when the system gives no size hint, and 16384 bytes are then reserved for
    // the password entry's strings.
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

// Closes the descriptor it holds when it leaves scope, so each throw after the open in
// copy_if_missing still releases it.
struct descriptor {
    int fd;
    explicit descriptor(int f) : fd(f) {}
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    ~descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The /proc/self/exe link names the running binary; if it cannot be read, the current folder
// stands in for the executable's folder.
fs::path executable_dir() {
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// As the XDG base directory rules say: a relative XDG_DATA_HOME is ignored.
fs::path user_data_dir(const folder_clues& c) {
    if (c.data_home_env && c.data_home_env->is_absolute()) {
        return *c.data_home_env / "pixora";
    }
    if (c.home && c.home->is_absolute()) {
        return *c.home / ".local" / "share" / "pixora";
    }
    throw error("No folder for Pixora's settings: neither XDG_DATA_HOME nor HOME names one");
}

// The user's data folder is private to them, as the XDG rules ask.
void make_data_folder(const fs::path& dir) {
    if (fs::is_directory(dir)) {
        return;
    }
    std::error_code ec;
    // Errors creating the parents are ignored here, because a missing parent makes the mkdir below
    // fail and report it. Only the last folder gets mode 0700, and EEXIST is accepted so that
    // another process creating it meanwhile is not a failure.
    fs::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw io_error("Cannot create the folder \"" + dir.string() +
                       "\": " + std::strerror(errno));
    }
}

}  // namespace

program_folders resolve_program_folders(const folder_clues& c) {
    if (c.app_dir_env) {
        return {*c.app_dir_env, *c.app_dir_env};
    }
    // For example, an executable in /opt/pixora/bin gives /opt/pixora/share/pixora. Only when the
    // template database lies there do templates and working differ, which makes installed() true.
    const fs::path shared = (c.exe_dir / PIXORA_TEMPLATES_FROM_BIN).lexically_normal();
    if (fs::is_regular_file(shared / kTemplateDbName)) {
        return {shared, user_data_dir(c)};
    }
    return {c.exe_dir, c.exe_dir};
}

// The lock is held only to copy the override, so a later set_program_folders affects only later
// calls.
program_folders current_program_folders() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override) {
            return *g_override;
        }
    }
    folder_clues clues{executable_dir(), env_path("PIXORA_APP_DIR"), env_path("XDG_DATA_HOME"),
                       home_dir()};
    return resolve_program_folders(clues);
}

fs::path app_dir() {
    return current_program_folders().working;
}

void set_app_dir(const fs::path& dir) {
    set_program_folders(program_folders{dir, dir});
}

void set_program_folders(const std::optional<program_folders>& folders) {
    std::lock_guard lock(g_mutex);
    g_override = folders;
}

fs::path working_file(const char* name) {
    const program_folders folders = current_program_folders();
    const fs::path file = folders.working / name;
    // Outside an installed layout a missing file is returned as it is, without any copying.
    if (folders.installed() && !fs::exists(file)) {
        make_data_folder(folders.working);
        copy_if_missing(folders.templates / name, file);
    }
    return file;
}

void copy_if_missing(const fs::path& from, const fs::path& to) {
    if (fs::exists(to)) {
        return;
    }
    // The temporary name carries the process id, for example pixora.ini.copying-4242, so two
    // processes copying at once never write the same file. overwrite_existing clears a file left
    // by an earlier run that crashed with the same id.
    fs::path partial = to;
    partial += ".copying-" + std::to_string(::getpid());
    std::error_code ec;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw io_error("Cannot copy \"" + from.string() + "\" to \"" + to.string() +
                       "\": " + ec.message());
    }
    try {
        // The template may be read-only; the copy is the user's to write.
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write);
        // The copy is opened only so that it can be synced to disk before it gets its final name.
        const descriptor copy{::open(partial.c_str(), O_RDONLY | O_CLOEXEC)};
        if (copy.fd < 0) {
            throw io_error("Cannot open \"" + partial.string() + "\": " + std::strerror(errno));
        }
        sync_file(copy.fd, partial);
        // A hard link never replaces: a copy another process has made meanwhile,
        // and perhaps written since, stays.
        if (::link(partial.c_str(), to.c_str()) != 0 && errno != EEXIST) {
            throw io_error("Cannot create \"" + to.string() + "\": " + std::strerror(errno));
        }
    } catch (...) {
        // After any failure the partial file is removed and the exception rethrown; errors from
        // the removal itself are ignored.
        fs::remove(partial, ec);
        throw;
    }
    fs::remove(partial, ec);
    // Syncing the folder makes the new link, and the removal of the partial name, survive a crash.
    sync_folder(to.parent_path());
}

}  // namespace pixora
