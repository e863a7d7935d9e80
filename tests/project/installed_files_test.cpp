// The program installed: read-only templates in share/pixora, each user's
// working copies in their data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "layout/durable_io.h"
#include "project/app_paths.h"
#include "project/db_encryption.h"
#include "project/db_error.h"
#include "project/db_key.h"
#include "project/delivered_db.h"
#include "project/project_database.h"
#include "project/settings_db.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes so that copies can be compared byte for byte.
std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file's contents, creating the file if needed; binary mode keeps the bytes exactly
// as given.
void write_all(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Sorted so that results do not depend on the order in which the directory is iterated.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// regex_match must cover the whole name, so a pattern matches only complete file names, never a
// part of one.
std::vector<std::string> matching(const fs::path& dir, const std::string& pattern) {
    std::vector<std::string> found;
    for (const auto& name : names_in(dir)) {
        if (std::regex_match(name, std::regex(pattern))) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(ProgramFolders, InstalledWhenTheTemplatesLieInShareBesideBin) {
    test::temp_dir root;
    const fs::path bin = root / "usr/bin";
    const fs::path share = root / "usr/share/pixora";
    fs::create_directories(bin);
    fs::create_directories(share);
    // Gives share/pixora the template database file that marks this layout as installed.
    write_all(share / kTemplateDbName, "");
    // A bin folder with no share folder beside it, as a build tree has.
    const fs::path build_bin = root / "build/bin";
    fs::create_directories(build_bin);
    const fs::path home = "/home/ann";

    // As the row labels show, the clues come in the order executable folder, PIXORA_APP_DIR,
    // XDG_DATA_HOME, home.
    struct row {
        const char* what;
        folder_clues clues;
        program_folders expected;
    };
    const row rows[] = {
        {"installed, default data folder",
         {bin, {}, {}, home},
         {share, home / ".local/share/pixora"}},
        {"installed, XDG_DATA_HOME", {bin, {}, "/data/ann", home}, {share, "/data/ann/pixora"}},
        {"a relative XDG_DATA_HOME is ignored",
         {bin, {}, "rel/data", home},
         {share, home / ".local/share/pixora"}},
        {"PIXORA_APP_DIR: its files in place", {bin, "/opt/px", {}, home}, {"/opt/px", "/opt/px"}},
        {"build folder: the files beside the executable",
         {build_bin, {}, "/data/ann", home},
         {build_bin, build_bin}},
    };
    for (const auto& r : rows) {
        const auto got = resolve_program_folders(r.clues);
        EXPECT_EQ(got.templates, r.expected.templates) << r.what;
        EXPECT_EQ(got.working, r.expected.working) << r.what;
    }
    // With neither XDG_DATA_HOME nor a home folder, no data folder can be named, so resolution
    // throws.
    EXPECT_THROW(resolve_program_folders({bin, {}, {}, {}}), error) << "no home at all";
}

// Templates as the build made them in a read-only folder, and an empty data
// folder of the user.
class InstalledFiles : public ::testing::Test {
  protected:
    // Both folders sit under one temporary root; user is not created here, so the code under test
    // must make it.
    test::temp_dir root;
    fs::path templates = root / "share/pixora";
    fs::path user = root / "home/.local/share/pixora";

    void SetUp() override {
        ::unsetenv("PIXORA_APP_DIR");
        ::unsetenv("PIXORA_DB_KEY");
        fs::create_directories(templates);
        for (const char* name : {kTemplateDbName, kSettingsDbName, kConfigFileName}) {
            // Copies the build's plain files and strips every write bit, so a write into the
            // installation is refused for a normal user.
            fs::copy_file(fs::path(PIXORA_DATA_DIR) / name, templates / name);
            fs::permissions(templates / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // Points the program at these folders instead of resolving them; TearDown clears this so
        // that other tests resolve their own.
        set_program_folders(program_folders{templates, user});
        // Drains notices an earlier test may have left, so the counts here start at zero.
        take_repair_notices();
    }
    void TearDown() override { set_program_folders(std::nullopt); }

    // Every template's name and contents joined into one string, so a single comparison shows
    // whether anything in the installation changed.
    std::string template_bytes() {
        std::string all;
        for (const auto& name : names_in(templates)) {
            all += name + ":" + read_all(templates / name) + "\n";
        }
        return all;
    }
};

TEST_F(InstalledFiles, FirstStartCopiesAndEncryptsInTheUserFolderOnly) {
    const std::string before = template_bytes();
    prepare_delivered_databases();

    // The delivered plain files become encrypted copies in the user's folder, with one dated
    // backup kept for each of the two databases.
    EXPECT_TRUE(is_encrypted(user / kTemplateDbName)) << "the template is encrypted at start";
    EXPECT_TRUE(is_encrypted(user / kSettingsDbName));
    EXPECT_EQ(read_all(user / kConfigFileName), read_all(templates / kConfigFileName));
    EXPECT_EQ(matching(user, R"(zeno_d_\d+_\d{4}_\d\d_\d\d\.bak)").size(), 1u);
    EXPECT_EQ(matching(user, R"(zeno_c_\d+_\d{4}_\d\d_\d\d\.bak)").size(), 1u);
    // The data folder is created readable, writable and searchable by its owner alone, mode 0700.
    EXPECT_EQ((fs::status(user).permissions() & fs::perms::all), fs::perms::owner_all);

    settings_db settings;
    // A user setting written before the second start, which that start must keep.
    settings.updat_sqlite("lag", "en");
    settings.close();
    const fs::path project = root / "p.cc";
    project_database::copy_template_to(project);
    EXPECT_TRUE(is_encrypted(project)) << "a new project is a copy of the user's template";

    // A second start keeps the user's settings and makes no more backups.
    prepare_delivered_databases();
    EXPECT_EQ(settings.get_filed("config", "lag"), "en");
    // Still only the two backups from the first start.
    EXPECT_EQ(matching(user, R"(.*\.bak)").size(), 2u);
    EXPECT_TRUE(take_repair_notices().empty());
    EXPECT_EQ(template_bytes(), before) << "nothing of the installation is written";
}

TEST_F(InstalledFiles, DamagedCopiesAreSetAsideAndReplacedFromTheTemplate) {
    struct damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const damage damages[] = {
        {"junk", [](const fs::path& f) { write_all(f, std::string(8192, 'x')); }},
        {"empty", [](const fs::path& f) { write_all(f, ""); }},
        {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"another key",
         [](const fs::path& f) {
             fs::remove(f);
             // Recreated from scratch, encrypted under a password other than the program's key,
             // with a config table of the right shape.
             sqlite_db(f, std::string("not ours"), open_mode::create)
                 .exec("CREATE TABLE config(variable text, content text)");
         }},
        {"tables missing",
         [](const fs::path& f) {
             fs::remove(f);
             // Plain and readable, but its config table has only a column x.
             sqlite_db(f, std::nullopt, open_mode::create).exec("CREATE TABLE config(x)");
         }},
    };
    prepare_delivered_databases();
    settings_db settings;
    settings.updat_sqlite("lag", "en");
    settings.close();
    const fs::path file = user / kSettingsDbName;
    // The sound encrypted copy, written back before each damage so that every case starts alike.
    const std::string sound = read_all(file);
    for (const auto& d : damages) {
        write_all(file, sound);
        d.apply(file);
        const std::string damaged_bytes = read_all(file);

        // The read finds the damage, sets the copy aside and falls back to a fresh copy of the
        // template, whose lag is cn rather than the en written above.
        EXPECT_EQ(settings.get_filed("config", "lag"), "cn") << d.what << ": the template's";
        settings.close();
        // The damaged file is kept under a .dll name stamped with the date as eight digits and the
        // time as six.
        const auto aside = matching(user, R"(zeno_c_damaged_\d{8}_\d{6}\.dll)");
        ASSERT_EQ(aside.size(), 1u) << d.what;
        EXPECT_EQ(read_all(user / aside[0]), damaged_bytes) << d.what << ": kept as it was";
        // Removed so that the next case again finds exactly one set-aside file.
        fs::remove(user / aside[0]);
        const auto notices = take_repair_notices();
        ASSERT_EQ(notices.size(), 1u) << d.what;
        EXPECT_EQ(notices[0].file, file);
        // The messages must name the set-aside file so the user can find it, and the English one
        // must also name the copy that was replaced.
        const std::string en = repair_message(notices[0], language::en);
        EXPECT_NE(en.find(file.string()), std::string::npos) << en;
        EXPECT_NE(en.find(aside[0]), std::string::npos) << en;
        EXPECT_NE(repair_message(notices[0], language::cn).find(aside[0]), std::string::npos);
    }

    // The template database is repaired the same way, and a second damage in
    // the same second gets a name of its own.
    for (int k = 0; k < 2; ++k) {
        write_all(user / kTemplateDbName, "not a database at all");
        // Each bind opens the damaged copy, sets it aside and replaces it from the template.
        project_database().bind_template();
    }
    // The second set-aside file in the same second takes the _2 suffix instead of overwriting the
    // first.
    EXPECT_EQ(matching(user, R"(zeno_d_damaged_\d{8}_\d{6}(_2)?\.dll)").size(), 2u);
    EXPECT_EQ(take_repair_notices().size(), 2u);
}

TEST_F(InstalledFiles, ABrokenInstallationLeavesTheUsersCopyAlone) {
    prepare_delivered_databases();
    settings_db settings;
    settings.updat_sqlite("lag", "big");
    settings.close();
    const std::string mine = read_all(user / kSettingsDbName);
    // SetUp removed every write bit, so owner write is added back only to break the template.
    fs::permissions(templates / kSettingsDbName, fs::perms::owner_write, fs::perm_options::add);
    write_all(templates / kSettingsDbName, std::string(4096, 'x'));

    // The broken template makes the open throw; the user's own copy is neither set aside nor
    // replaced, and no repair is reported.
    EXPECT_THROW(settings.conn_sqlite(), db_error);
    EXPECT_EQ(read_all(user / kSettingsDbName), mine);
    EXPECT_TRUE(matching(user, R"(.*damaged.*)").empty());
    EXPECT_TRUE(take_repair_notices().empty());
}

TEST_F(InstalledFiles, ACrashWhileCopyingLeavesNoFileOrTheWholeCopy) {
    fs::create_directories(user);
    const fs::path from = templates / kSettingsDbName;
    const fs::path to = user / kSettingsDbName;
    // Each round crashes at a later sync point n; the loop ends with the first round that runs to
    // the end, once n is past every sync point of the copy.
    for (long long n = 1;; ++n) {
        fs::remove(to);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the child plans the fault, which makes sync point n kill it; _exit then ends a
            // finished child without running the test runner's atexit handlers or static
            // destructors.
            plan_sync_fault(sync_fault::crash, n);
            copy_if_missing(from, to);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool crashed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(crashed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        // Whatever the crash point, the destination is never partial: it is either absent or equal
        // to the template.
        if (fs::exists(to)) {
            EXPECT_EQ(read_all(to), read_all(from)) << "crash at sync point " << n;
        }
        if (!crashed) {
            EXPECT_TRUE(fs::exists(to));
            break;
        }
    }
    // A copy that is already there, perhaps written since, is kept.
    write_all(to, "mine");
    copy_if_missing(from, to);
    EXPECT_EQ(read_all(to), "mine");
}

// A start leaves a copy alone that an earlier start found sound and that has
// not changed since (its stamp in the lock file); any change is checked again.
TEST_F(InstalledFiles, AStartChecksOnlyCopiesChangedSinceTheirLastSoundOpen) {
    prepare_delivered_databases();
    const fs::path file = user / kSettingsDbName;
    const std::string sound = read_all(file);
    // The first start leaves each copy stamped as current.
    ASSERT_TRUE(delivered_copy_current(kSettingsDb));
    EXPECT_TRUE(delivered_copy_current(kTemplateDb));

    struct row {
        const char* what;
        std::function<void()> apply;
        bool current;      // left alone by the start
        std::size_t told;  // repairs reported
    };
    const row rows[] = {
        {"unchanged", [] {}, true, 0},
        {"plain",
         [&] {
             // A plain copy of the template is not damage: it is encrypted again without a notice.
             fs::copy_file(templates / kSettingsDbName, file, fs::copy_options::overwrite_existing);
         },
         false, 0},
        {"junk", [&] { write_all(file, std::string(8192, 'x')); }, false, 1},
        {"the program updated: a new template",
         [&] {
             fs::last_write_time(
                 templates / kSettingsDbName,
                 fs::last_write_time(templates / kSettingsDbName) + std::chrono::seconds(1));
         },
         false, 0},
        {"rewritten in place, its time put back",
         [&] {
             // Same size and same modification time, yet the start must still notice the change
             // and report one repair.
             const auto when = fs::last_write_time(file);
             write_all(file, std::string(sound.size(), 'x'));
             fs::last_write_time(file, when);
         },
         false, 1},
    };
    for (const auto& r : rows) {
        r.apply();
        EXPECT_EQ(delivered_copy_current(kSettingsDb), r.current) << r.what;
        const bool existed = fs::exists(file);
        // Kept so that a copy the start leaves alone can be shown not to have been rewritten.
        const auto before = existed ? fs::last_write_time(file) : fs::file_time_type{};

        prepare_delivered_databases();
        EXPECT_TRUE(is_encrypted(file)) << r.what;
        EXPECT_TRUE(delivered_copy_current(kSettingsDb)) << r.what;
        EXPECT_EQ(take_repair_notices().size(), r.told) << r.what;
        if (r.current) {
            EXPECT_EQ(read_all(file), sound) << r.what;
            EXPECT_EQ(fs::last_write_time(file), before) << r.what;
        }
        for (const auto& aside : matching(user, R"(zeno_c_damaged_.*)")) {
            fs::remove(user / aside);
        }
        // Restores the sound copy and starts again, so the next row begins from a current, checked
        // file.
        write_all(file, sound);
        prepare_delivered_databases();
    }
}

// Opening a copy whose stamp is current writes nothing, not even its stamp.
TEST_F(InstalledFiles, OpeningAnUnchangedCopyLeavesItsStampAlone) {
    prepare_delivered_databases();
    // The stamp lives in a .lock file next to the database.
    const fs::path lock = user / (std::string(kSettingsDbName) + ".lock");
    const std::string stamp = read_all(lock);
    ASSERT_FALSE(stamp.empty());
    // Set five seconds back so that a rewrite, even within the same second, would show as a new
    // time.
    const auto written = fs::last_write_time(lock) - std::chrono::seconds(5);
    fs::last_write_time(lock, written);
    { const sqlite_db db = open_delivered(kSettingsDb, database_key()); }
    EXPECT_EQ(read_all(lock), stamp);
    EXPECT_EQ(fs::last_write_time(lock), written);
}

}  // namespace
}  // namespace pixora
