#include <filesystem>
#include <iostream>

#include "cli.h"
#include "project/project_database.h"
#include "project/project_lock.h"
#include "project/sqlite_db.h"

namespace pixora::cli {

namespace {

// Whether a row for the key exists, so that `set` can refuse a silent no-op.
bool has_key(project_database& db, const std::string& table, const std::string& key) {
    auto stmt =
        db.db().prepare("SELECT 1 FROM " + sql_identifier(table) + " WHERE variable = ?1 LIMIT 1");
    stmt.bind(1, key);
    return stmt.step();
}

}  // namespace

int run_kv(const args& a) {
    if (a.size() < 4) {
        throw usage_error("expected get|set FILE TABLE KEY [VALUE]");
    }
    const std::string& verb = a[0];
    const bool set = verb == "set";
    if (!set && verb != "get") {
        throw usage_error("unknown action '" + verb + "' (get or set)");
    }
    if (a.size() != (set ? 5u : 4u)) {
        throw usage_error(set ? "set needs FILE TABLE KEY VALUE" : "get needs FILE TABLE KEY");
    }
    if (!std::filesystem::is_regular_file(a[1])) {
        throw std::runtime_error(a[1] + ": no such database file");
    }
    // Setting a key of a project is writing to it: only while no other
    // program holds it. Reading takes no lock and changes nothing.
    project_lock lock;
    if (set && std::filesystem::path(a[1]).extension() == ".cc") {
        lock = project_lock::take(a[1], "pixora-cli kv set", language::cn);
    }
    project_database db;
    db.bind(a[1], set ? open_mode::read_write : open_mode::read_only);
    if (!set) {
        std::cout << db.get_text(a[2], a[3]) << "\n";
        return 0;
    }
    // The check and the write in one transaction, so nothing changes between them.
    sqlite_transaction tx(db.db());
    if (!has_key(db, a[2], a[3])) {
        throw std::runtime_error("no key '" + a[3] + "' in table " + a[2]);
    }
    db.set_text(a[2], a[3], a[4]);
    tx.commit();
    return 0;
}

}  // namespace pixora::cli
