#include "project/kv_rows.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

#include "project/db_encryption.h"
#include "project/db_error.h"

namespace pixora {

namespace fs = std::filesystem;

std::optional<std::string> read_kv(sqlite_db& db, const std::string& table, const std::string& key,
                                   const std::string& field) {
    auto stmt = db.prepare("SELECT " + sql_identifier(field) + " FROM " + sql_identifier(table) +
                           " WHERE variable = ?1 LIMIT 1");
    stmt.bind(1, key);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return stmt.column_text(0);
}

void copy_file_over(const fs::path& from, const fs::path& target) {
    std::error_code ec;
    fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw std::runtime_error("Cannot copy " + from.string() + " to " + target.string() + ": " +
                                 ec.message());
    }
}

namespace {

// Serialises the check-and-encrypt of a delivered file between processes:
// two programs starting at once must not both encrypt it.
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

}  // namespace

sqlite_db open_with_backup(const fs::path& file, const std::string& backup_prefix,
                           const std::string& key) {
    if (!fs::exists(file)) {
        throw db_error(file.string() + ": database file not found");
    }
    const file_lock lock(file);
    if (!is_encrypted(file)) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        copy_file_over(file, file.parent_path() / backup_file_name(backup_prefix, local));
        encrypt_in_place(file, key);
    }
    return sqlite_db(file, key);
}

sqlite_db open_plain(const fs::path& file, const std::string& key, bool* encrypted,
                     open_mode mode) {
    if (!fs::exists(file)) {
        throw db_error(file.string() + ": database file not found");
    }
    const bool enc = is_encrypted(file);
    if (encrypted != nullptr) {
        *encrypted = enc;
    }
    return enc ? sqlite_db(file, key, mode) : sqlite_db(file, std::nullopt, mode);
}

}  // namespace pixora
