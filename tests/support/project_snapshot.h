// Everything a user could see of a project folder, to compare the folder
// before and after a command: every file by content, and the project
// database by its rows rather than its bytes. The lock file, the database's
// own journal and the undo states of a run are left out: none of them is part
// of the project once the program has ended.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "project/db_key.h"
#include "project/kv_rows.h"
#include "project/sqlite_db.h"

namespace pixora::test {

using project_snapshot = std::map<std::string, std::string>;

inline std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void add_database_rows(project_snapshot& s, sqlite_db& db) {
    for (const char* table : {"config", "p_canvas", "TController"}) {
        auto st = db.prepare(std::string("SELECT variable, content FROM ") + table +
                             " ORDER BY variable, content");
        std::string rows;
        while (st.step()) {
            rows += st.column_text(0).value_or("") + "=" + st.column_text(1).value_or("") + "\n";
        }
        s[std::string("rows of ") + table] = rows;
    }
}

inline bool undo_state(const std::filesystem::path& rel) {
    const std::string name = rel.filename().string();
    return rel.parent_path() == "tcontroller_list" && name != "contorller_list.bin" &&
           name.ends_with(".bin");
}

inline void add_database_rows(project_snapshot& s, const std::filesystem::path& cc) {
    bool encrypted = false;
    sqlite_db db = open_plain(cc, database_key(), &encrypted);
    add_database_rows(s, db);
}

inline project_snapshot snapshot_files(const std::filesystem::path& cc) {
    namespace fs = std::filesystem;
    project_snapshot s;
    const fs::path folder = cc.parent_path();
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const fs::path rel = e.path().lexically_relative(folder);
        const std::string name = rel.string();
        const bool database_files = name.starts_with(cc.filename().string());
        if (e.is_regular_file() && !database_files && !undo_state(rel)) {
            s["file " + name] = file_text(e.path());
        }
    }
    return s;
}

inline project_snapshot snapshot_project(const std::filesystem::path& cc) {
    project_snapshot s = snapshot_files(cc);
    add_database_rows(s, cc);
    return s;
}

// The same, reading the rows through a connection the caller has open.
inline project_snapshot snapshot_project(const std::filesystem::path& cc, sqlite_db& db) {
    project_snapshot s = snapshot_files(cc);
    add_database_rows(s, db);
    return s;
}

}  // namespace pixora::test
