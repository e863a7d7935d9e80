#define SQLITE_HAS_CODEC 1
#include "project/delivered_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "layout/durable_io.h"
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

  private:
    int fd_ = -1;
};

std::mutex g_notices_mutex;
std::vector<repair_notice> g_notices;

// A copy found sound is not checked again, at the cost of a key derivation,
// until it changes on the disk.
struct file_stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const file_stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};
std::mutex g_checked_mutex;
std::map<fs::path, file_stamp> g_checked;

std::optional<file_stamp> stamp_of(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return file_stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool checked_unchanged(const fs::path& file) {
    const auto now = stamp_of(file);
    const std::lock_guard lock(g_checked_mutex);
    const auto it = g_checked.find(file);
    return now && it != g_checked.end() && it->second == *now;
}

void remember_checked(const fs::path& file) {
    if (const auto now = stamp_of(file)) {
        const std::lock_guard lock(g_checked_mutex);
        g_checked[file] = *now;
    }
}

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The file is damaged; `cause` says how.
struct damaged {
    std::string cause;
};

bool tells_of_damage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_EMPTY:
            return true;
        default:
            return false;
    }
}

struct connection_closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using connection = std::unique_ptr<sqlite3, connection_closer>;

[[noreturn]] void fail(sqlite3* db, int rc, const fs::path& file) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (tells_of_damage(rc)) {
        throw damaged{message};
    }
    throw db_error(file.string() + ": " + message);
}

// The first column of every row of `sql`.
std::vector<std::string> first_column(sqlite3* db, const char* sql, const fs::path& file) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
        fail(db, rc, file);
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    std::vector<std::string> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    if (rc != SQLITE_DONE) {
        fail(db, rc, file);
    }
    return rows;
}

connection open_read_only(const fs::path& file, const std::string& key) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    connection db(raw);
    if (rc != SQLITE_OK) {
        fail(raw, rc, file);
    }
    if (is_encrypted(file) &&
        sqlite3_key(raw, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        throw db_error(file.string() + ": cannot set the database key");
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

std::vector<std::string> table_names(const fs::path& file, const std::string& key) {
    try {
        const connection db = open_read_only(file, key);
        return first_column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", file);
    } catch (const damaged& d) {
        throw db_error(file.string() + ": " + d.cause);
    }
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

std::optional<std::string> find_damage(const fs::path& file, const std::string& key,
                                       const std::vector<std::string>& tables) {
    std::error_code ec;
    if (fs::file_size(file, ec) == 0 && !ec) {
        return "empty file";
    }
    try {
        const connection db = open_read_only(file, key);
        const auto check = first_column(db.get(), "PRAGMA quick_check", file);
        if (check != std::vector<std::string>{"ok"}) {
            return check.empty() ? "integrity check failed" : check.front();
        }
        const auto present =
            first_column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", file);
        for (const auto& t : tables) {
            if (std::find(present.begin(), present.end(), t) == present.end()) {
                return "no table \"" + t + "\"";
            }
        }
        return std::nullopt;
    } catch (const damaged& d) {
        return d.cause;
    }
}

sqlite_db open_delivered(const delivered_db& which, const std::string& key) {
    const program_folders folders = current_program_folders();
    const fs::path file = working_file(which.name);
    if (!fs::exists(file)) {
        throw db_error(file.string() + ": database file not found");
    }
    const file_lock lock(file);
    const bool check = folders.installed() && !checked_unchanged(file);
    if (check) {
        repair_if_damaged(file, folders.templates / which.name, key);
    }
    if (!is_encrypted(file)) {
        copy_file_over(file,
                       file.parent_path() / backup_file_name(which.backup_prefix, local_now()));
        encrypt_in_place(file, key);
    }
    sqlite_db db(file, key);
    if (check) {
        remember_checked(file);
    }
    return db;
}

void prepare_delivered_databases() {
    const std::string key = database_key();
    for (const delivered_db& which : {kTemplateDb, kSettingsDb}) {
        open_delivered(which, key);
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
