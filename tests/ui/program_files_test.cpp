// What the main window does with the program's own databases at start.
#include <fstream>
#include <regex>

#include "main_window_fixture.h"
#include "project/db_encryption.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using MainWindow = test::main_window_fixture;

// Counts the entries directly in dir, not below it, whose whole file name matches the pattern,
// since regex_match needs a full match. The regex is rebuilt for each entry.
int count_matching(const fs::path& dir, const std::string& pattern) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        n += std::regex_match(e.path().filename().string(), std::regex(pattern)) ? 1 : 0;
    }
    return n;
}

// Starting the window encrypts the template and settings databases and leaves one dated zeno_d_
// backup, with no message to the user.
TEST_F(MainWindow, TheTemplateIsEncryptedAtStartNotAtTheFirstNewProject) {
    ASSERT_FALSE(is_encrypted(files / kTemplateDbName));
    start_without_project();
    EXPECT_TRUE(is_encrypted(files / kTemplateDbName));
    EXPECT_TRUE(is_encrypted(files / kSettingsDbName));
    EXPECT_EQ(count_matching(files.dir(), R"(zeno_d_\d+_\d{4}_\d\d_\d\d\.bak)"), 1);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

TEST_F(MainWindow, ADamagedSettingsCopyIsReplacedAndTheUserIsToldBeforeTheStartWindow) {
    const fs::path user = projects / "data";
    fs::create_directories(user);
    // 4096 'x' bytes make a settings copy that cannot be a database, placed in the user folder set
    // just below.
    std::ofstream(user / kSettingsDbName, std::ios::binary) << std::string(4096, 'x');
    set_program_folders(program_folders{files.dir(), user});

    start_without_project();
    set_app_dir(files.dir());
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join('|').toStdString();
    const std::string text = prompts.messages[0].toStdString();
    EXPECT_NE(text.find("已损坏"), std::string::npos) << "in the template's language: " << text;
    EXPECT_NE(text.find("zeno_c_damaged_"), std::string::npos) << text;
    // The damaged copy is kept under a name with an 8-digit date and a 6-digit time, and a fresh
    // encrypted settings file replaces it.
    EXPECT_EQ(count_matching(user, R"(zeno_c_damaged_\d{8}_\d{6}\.dll)"), 1);
    EXPECT_TRUE(is_encrypted(user / kSettingsDbName));
    EXPECT_EQ(ws().ui_language(), language::cn);
}

}  // namespace
}  // namespace pixora
