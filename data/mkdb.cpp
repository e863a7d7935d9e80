// Build step: turns an SQL script into a plain SQLite database file.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "project/sqlite_db.h"

// Arguments are the output database path, then the SQL script; any other count prints usage and
// exits with 2.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pixora-mkdb OUT.db SCRIPT.sql\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    // The script runs against OUT.db.tmp, and the rename only happens after it succeeds, so a
    // failing script leaves no partial OUT.db behind.
    fs::path tmp = out;
    tmp += ".tmp";
    try {
        std::ifstream in(argv[2]);
        if (!in) {
            throw std::runtime_error(std::string("cannot read ") + argv[2]);
        }
        std::stringstream sql;
        sql << in.rdbuf();
        // A leftover .tmp file from an earlier failed run is removed so the database starts from
        // no file.
        fs::remove(tmp);
        {
            pixora::sqlite_db db(tmp, std::nullopt, pixora::open_mode::create);
            db.exec(sql.str());
        }
        fs::rename(tmp, out);
    } catch (const std::exception& e) {
        std::cerr << "pixora-mkdb: " << e.what() << "\n";
        // On any failure the temporary file is removed and 1 is returned.
        std::filesystem::remove(tmp);
        return 1;
    }
    return 0;
}
