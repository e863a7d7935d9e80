/*
 * Tests the key/value access of project_database and settings_db over the files set up by
 * test::delivered_files. The first bind of the plain delivered template encrypts it in place and
 * leaves one plain dated backup that matches it row for row. A project copied from the template
 * before that bind stays plain. Missing or empty keys read as "0", updates of missing keys do
 * nothing, and table or column names that are not identifiers are refused with db_error. Backup
 * naming and the key lookup from the environment or the config file are checked on their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>

#include "layout/durable_io.h"
#include "project/db_encryption.h"
#include "project/db_error.h"
#include "project/db_key.h"
#include "project/project_database.h"
#include "project/settings_db.h"
#include "support/delivered_files.h"
#include "support/run_process.h"
#include "support/throws.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// content may be NULL; it reads as empty text, the case that get_text reports as "0".
std::vector<std::pair<std::string, std::string>> all_rows(sqlite_db& db, const std::string& table) {
    std::vector<std::pair<std::string, std::string>> rows;
    auto stmt = db.prepare("SELECT variable, content FROM " + sql_identifier(table));
    while (stmt.step()) {
        rows.emplace_back(*stmt.column_text(0), stmt.column_text(1).value_or(""));
    }
    return rows;
}

// Backups are the files in dir that have the given prefix and end in .bak.
std::vector<fs::path> backups(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto name = e.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".bak")) {
            found.push_back(e.path());
        }
    }
    return found;
}

class KvStore : public ::testing::Test {
  protected:
    test::delivered_files files;
};

TEST_F(KvStore, PlainTemplateIsBackedUpEncryptedAndStillReadable) {
    const fs::path tmpl = files / kTemplateDbName;
    ASSERT_FALSE(is_encrypted(tmpl)) << "the build delivers plain files";

    project_database db;
    db.bind_template();
    EXPECT_TRUE(is_encrypted(tmpl));
    EXPECT_THROW(sqlite_db(tmpl, std::nullopt), db_error) << "plain SQLite must not read it";
    EXPECT_THROW(sqlite_db(tmpl, std::string("wrong key")), db_error);
    // The sqlite3 shell, given no key, must fail on the encrypted file.
    const auto sqlite3 = test::run_process("sqlite3 " + test::quoted(tmpl.string()) +
                                           " 'SELECT count(*) FROM config'");
    EXPECT_NE(sqlite3.status, 0) << "the sqlite3 shell read an encrypted file: " << sqlite3.out;

    const auto found = backups(files.dir(), "zeno_d_");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(std::regex_match(found[0].filename().string(),
                                 std::regex(R"(zeno_d_\d{1,2}_\d{4}_\d\d_\d\d\.bak)")));
    // The backup keeps the plain bytes and opens with no key at all.
    ASSERT_FALSE(is_encrypted(found[0]));

    sqlite_db backup(found[0], std::nullopt);
    for (const char* table : {"config", "p_canvas"}) {
        const auto rows = all_rows(backup, table);
        ASSERT_FALSE(rows.empty());
        for (const auto& [key, value] : rows) {
            // Every row of the plain backup must read back the same through the encrypted
            // template, with an empty value read as "0".
            EXPECT_EQ(db.get_text(table, key), value.empty() ? "0" : value) << key;
        }
    }

    db.unbind();
    db.bind_template();
    EXPECT_EQ(backups(files.dir(), "zeno_d_").size(), 1u) << "an encrypted file is not backed up";
}

TEST_F(KvStore, PlainProjectStaysPlainAndWritesReadBack) {
    const fs::path project = files / "p.cc";
    project_database::copy_template_to(project);
    project_database db;
    db.bind(project);
    EXPECT_FALSE(db.encrypted());

    db.set_int("config", "port_n", 8);
    db.set_text("config", "program_depict", "  it's \"quoted\"; DROP TABLE config; --  ");
    // The column names are given with spaces around them and still find content and variable, as
    // the get_int below shows.
    db.updat_sqlite("p_canvas", " content ", " variable ", "w", "120");
    EXPECT_EQ(db.get_text("config", "port_n"), "8");
    EXPECT_EQ(db.get_int("p_canvas", "w"), 120);
    // The value comes back with its outer spaces trimmed, and its quotes and SQL text are kept as
    // plain data.
    EXPECT_EQ(db.get_text("config", "program_depict"), "it's \"quoted\"; DROP TABLE config; --");
    db.unbind();
    EXPECT_FALSE(is_encrypted(project));
}

TEST_F(KvStore, MissingOrEmptyKeysReadAsZeroAndUpdatesOfThemDoNothing) {
    const fs::path project = files / "p.cc";
    project_database::copy_template_to(project);
    project_database db;
    db.bind(project);
    EXPECT_EQ(db.get_text("config", "no_such_key"), "0");
    EXPECT_EQ(db.get_text("config", "controller_type"), "0") << "empty value";
    db.set_text("config", "no_such_key", "5");
    // Setting a key that has no row leaves it missing; no row is inserted.
    EXPECT_EQ(db.get_text("config", "no_such_key"), "0");
    db.set_text("config", "controller_type", "abc");
    // "abc" is stored, but it is not a number, so reading it as an int throws.
    EXPECT_THROW(db.get_int("config", "controller_type"), db_error);
}

TEST_F(KvStore, InsertAndDeleteRows) {
    const fs::path project = files / "p.cc";
    project_database::copy_template_to(project);
    project_database db;
    db.bind(project);
    db.insert_datbase_jl_3("TController", "variable", "c0p0", "content", "12");
    db.insert_datbase_jl_3("TController", "variable", "c0p1", "content", "0");
    EXPECT_EQ(db.get_text("TController", "c0p0"), "12");
    db.del_recoder("TController");
    EXPECT_EQ(all_rows(db.db(), "TController").size(), 0u);
}

TEST_F(KvStore, NamesThatAreNotIdentifiersAreRefused) {
    const fs::path project = files / "p.cc";
    project_database::copy_template_to(project);
    project_database db;
    db.bind(project);
    for (const char* bad : {"config; DROP TABLE config", "con fig", "", "config\"", "1config"}) {
        EXPECT_THROW(db.get_text(bad, "port_n"), db_error) << bad;
        EXPECT_THROW(db.set_text(bad, "port_n", "1"), db_error) << bad;
        EXPECT_THROW(db.del_recoder(bad), db_error) << bad;
    }
    EXPECT_THROW(db.get_text("config", "port_n", "content)--"), db_error);
    // None of the refused calls changed config: all 23 of its rows are still there.
    EXPECT_EQ(all_rows(db.db(), "config").size(), 23u);
}

TEST_F(KvStore, MissingAndCorruptFilesRaiseTheirCause) {
    project_database db;
    EXPECT_THROW(db.bind(files / "missing.cc"), db_error);
    // After the failed bind nothing is bound, so a read throws as well.
    EXPECT_THROW(db.get_text("config", "port_n"), db_error);
    {
        std::ofstream junk(files / "junk.cc", std::ios::binary);
        junk << std::string(4096, 'x');
    }
    // The error text names the file that could not be opened.
    EXPECT_TRUE(test::throws<db_error>([&] { db.bind(files / "junk.cc"); },
                                       ::testing::HasSubstr("junk.cc")));
    fs::remove(files / kTemplateDbName);
    EXPECT_THROW(db.bind_template(), db_error);
    // Copying needs the template, so its absence is reported as an io_error and not as a db_error.
    EXPECT_THROW(project_database::copy_template_to(files / "x.cc"), io_error);
}

TEST_F(KvStore, SettingsDefaultsToEmptyTextAndUpdatesConfig) {
    settings_db s;
    // Values come from the delivered config table; a key without a row reads as empty text.
    EXPECT_EQ(s.get_filed("config", "lag"), "cn");
    EXPECT_EQ(s.get_filed("config", "nothing_here"), "");
    s.updat_sqlite("p_save_path", "/home/u/shows/hall/hall.cc");
    // Reading again after close shows that the update reached the file.
    s.close();
    EXPECT_EQ(s.get_filed("config", "p_save_path"), "/home/u/shows/hall/hall.cc");
    EXPECT_EQ(backups(files.dir(), "zeno_c_").size(), 1u);
    EXPECT_TRUE(is_encrypted(files / kSettingsDbName));
}

TEST(BackupName, DayWithoutPaddingThenYearHourMinute) {
    // tm_year counts from 1900 and the name has no month: 118 gives 2018, day 5 stays unpadded,
    // and 14:07 keeps its zero, giving zeno_d_5_2018_14_07.bak.
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    t.tm_year = 118;
    t.tm_hour = 14;
    t.tm_min = 7;
    EXPECT_EQ(backup_file_name("zeno_d_", t), "zeno_d_5_2018_14_07.bak");
    t.tm_mday = 28;
    t.tm_hour = 3;
    t.tm_min = 59;
    EXPECT_EQ(backup_file_name("zeno_c_", t), "zeno_c_28_2018_03_59.bak");
}

TEST(DatabaseKey, EnvironmentOverridesTheConfigFile) {
    test::delivered_files files;
    ::unsetenv("PIXORA_DB_KEY");
    // Without the variable, the key comes from the delivered config file.
    EXPECT_EQ(database_key(), "40915283");
    ::setenv("PIXORA_DB_KEY", "other", 1);
    EXPECT_EQ(database_key(), "other");
    ::unsetenv("PIXORA_DB_KEY");
    fs::remove(files / kConfigFileName);
    // With neither the variable nor the config file, there is no key to use.
    EXPECT_THROW(database_key(), std::runtime_error);
}

}  // namespace
}  // namespace pixora
