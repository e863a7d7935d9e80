// The settings database (the user's copy when installed): interface language,
// the last project path and the controller/IC catalog.
#pragma once

#include <optional>
#include <string>

#include "project/sqlite_db.h"

namespace pixora {

class settings_db {
  public:
    // Opens the settings file if it is not open yet (encrypting it on first use).
    void conn_sqlite();
    void close() { con1_.reset(); }
    bool connected() const { return con1_.has_value(); }

    // Empty text when there is no row.
    std::string get_filed(const std::string& table, const std::string& key,
                          const std::string& field = "content");
    // Always the `config` table's `content` column, committed at once.
    void updat_sqlite(const std::string& key, const std::string& value);

    sqlite_db& db();

  private:
    std::optional<sqlite_db> con1_;
};

}  // namespace pixora
