/*
 * Opens the settings database on first need, through open_delivered with database_key(), and reads
 * and updates its key/value rows.
 */
#include "project/settings_db.h"

#include "project/db_key.h"
#include "project/delivered_db.h"
#include "project/kv_rows.h"

namespace pixora {

void settings_db::conn_sqlite() {
    // Opened once; later calls reuse the connection until close().
    if (!con1_) {
        con1_.emplace(open_delivered(kSettingsDb, database_key()));
    }
}

sqlite_db& settings_db::db() {
    conn_sqlite();
    return *con1_;
}

std::string settings_db::get_filed(const std::string& table, const std::string& key,
                                   const std::string& field) {
    return read_kv(db(), table, key, field).value_or("");
}

void settings_db::updat_sqlite(const std::string& key, const std::string& value) {
    // An UPDATE changes only an existing row, so a key with no row stays absent.
    db().prepare("UPDATE config SET content = ?1 WHERE variable = ?2")
        .bind(1, value)
        .bind(2, key)
        .run();
}

}  // namespace pixora
