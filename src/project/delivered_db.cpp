#include "project/delivered_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

#include "layout/durable_io.h"
#include "project/db_damage.h"
#include "project/db_encryption.h"
#include "project/db_error.h"
#include "project/db_key.h"
#include "project/kv_rows.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Serialises the check, repair and encryption of a delivered file between
// processes: two programs starting at once must not both encrypt or replace it.
class file_lock {
  public:
    explicit file_lock(const fs::path& file) {
        fs::path lock = file;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_EX);
        }
    }
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;
    ~file_lock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }

    // The lock file also holds the stamp of the copy's last sound open (see
    // file_stamp); unsynced, as a lost stamp only costs one more check.
    std::string note() const {
        char buf[256];
        const ssize_t n = fd_ >= 0 ? ::pread(fd_, buf, sizeof buf, 0) : -1;
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }
    void set_note(const std::string& text) const {
        if (fd_ >= 0 && ::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd_, text.data(), text.size(), 0);
        }
    }

  private:
    int fd_ = -1;
};

std::mutex g_notices_mutex;
std::vector<repair_notice> g_notices;

// A copy found sound is not checked again, at the cost of key derivations,
// until it changes on the disk, in this process or the next: the stamp of its
// last sound open is kept in its lock file. Any write, rename or change of
// its attributes moves the change time.
struct file_stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    std::string text() const {
        return "sound " + std::to_string(device) + " " + std::to_string(inode) + " " +
               std::to_string(size) + " " + std::to_string(modified.tv_sec) + "." +
               std::to_string(modified.tv_nsec) + " " + std::to_string(changed.tv_sec) + "." +
               std::to_string(changed.tv_nsec) + "\n";
    }
};

std::optional<file_stamp> stamp_of(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return file_stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The note for a copy checked against its template: a new template (the
// program updated) asks for a new check too.
std::optional<std::string> check_note(const fs::path& file, const fs::path& template_file) {
    const auto copy = stamp_of(file);
    const auto origin = stamp_of(template_file);
    if (!copy || !origin) {
        return std::nullopt;
    }
    return copy->text() + origin->text();
}

bool checked_unchanged(const fs::path& file, const fs::path& template_file, const file_lock& held) {
    const auto note = check_note(file, template_file);
    return note && held.note() == *note;
}

void remember_checked(const fs::path& file, const fs::path& template_file, const file_lock& held) {
    // Rewritten only when it changed, so an unchanged copy's open writes nothing.
    if (const auto note = check_note(file, template_file); note && held.note() != *note) {
        held.set_note(*note);
    }
}

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// "zeno_c_damaged_20240503_140709.dll", numbered when that name is taken.
fs::path set_aside_name(const fs::path& file) {
    const std::tm t = local_now();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &t);
    const std::string base = file.stem().string() + "_damaged_" + stamp;
    fs::path name = file.parent_path() / (base + file.extension().string());
    for (int n = 2; fs::exists(name); ++n) {
        name = file.parent_path() / (base + "_" + std::to_string(n) + file.extension().string());
    }
    return name;
}

void repair_if_damaged(const fs::path& file, const fs::path& template_file,
                       const std::string& key) {
    const auto cause = find_damage(file, key, table_names(template_file, key));
    if (!cause) {
        return;
    }
    const fs::path aside = set_aside_name(file);
    rename_durably(file, aside);
    copy_if_missing(template_file, file);
    const std::lock_guard lock(g_notices_mutex);
    g_notices.push_back({file, aside, *cause});
}

const tr_text kRepaired{
    "Pixora 的数据文件“{}”已损坏（{}）。它已改名为“{}”保存，并已换上程序自带的原始文件。",
    "Pixora's data file \"{}\" was damaged ({}). It has been kept as \"{}\" and replaced by "
    "the program's original.",
    "Pixora 的數據文件「{}」已損壞（{}）。它已改名為「{}」保存，並已換上程序自帶的原始文件。"};

}  // namespace

sqlite_db open_delivered(const delivered_db& which, const std::string& key) {
    const program_folders folders = current_program_folders();
    const fs::path file = working_file(which.name);
    if (!fs::exists(file)) {
        throw db_error(file.string() + ": database file not found");
    }
    const file_lock lock(file);
    const fs::path template_file = folders.templates / which.name;
    if (folders.installed() && !checked_unchanged(file, template_file, lock)) {
        repair_if_damaged(file, template_file, key);
    }
    if (!is_encrypted(file)) {
        copy_file_over(file,
                       file.parent_path() / backup_file_name(which.backup_prefix, local_now()));
        encrypt_in_place(file, key);
    }
    sqlite_db db(file, key);
    remember_checked(file, template_file, lock);
    return db;
}

bool delivered_copy_current(const delivered_db& which) {
    const program_folders folders = current_program_folders();
    const fs::path file = folders.working / which.name;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return false;
    }
    const file_lock lock(file);
    return checked_unchanged(file, folders.templates / which.name, lock);
}

void prepare_delivered_databases() {
    std::optional<std::string> key;
    for (const delivered_db& which : {kTemplateDb, kSettingsDb}) {
        if (delivered_copy_current(which)) {
            continue;
        }
        if (!key) {
            key = database_key();
        }
        open_delivered(which, *key);
    }
}

std::vector<repair_notice> take_repair_notices() {
    const std::lock_guard lock(g_notices_mutex);
    return std::exchange(g_notices, {});
}

std::string repair_message(const repair_notice& n, language l) {
    return fill(kRepaired, l, {n.file.string(), n.cause, n.set_aside.filename().string()});
}

}  // namespace pixora
