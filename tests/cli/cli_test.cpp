#include <gtest/gtest.h>

#include <algorithm>

#include "project/TMy_sqlite.h"
#include "project/db_encryption.h"
#include "support/delivered_files.h"
#include "support/run_process.h"

namespace pixora {
namespace {

using test::quoted;
using test::run_process;

test::process_result cli(const std::string& args) {
    return run_process(std::string(PIXORA_CLI) + " " + args);
}

int lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(Cli, HelpAndVersion) {
    auto r = cli("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("kv get|set"), std::string::npos) << r.out;
    r = cli("kv --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("pixora-cli kv set FILE TABLE KEY VALUE"), std::string::npos);
    r = cli("version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("pixora ", 0), 0u) << r.out;
}

TEST(Cli, BadInputGivesOneLineAndANonZeroStatus) {
    test::temp_dir dir;
    const char* bad[] = {
        "", "frobnicate", "kv", "kv get", "kv put a b c", "kv get a b c d", "version extra"};
    for (const char* args : bad) {
        const auto r = cli(args);
        EXPECT_NE(r.status, 0) << args;
        if (*args != '\0') {
            EXPECT_EQ(lines(r.out), 1) << args << ": " << r.out;
        }
    }
    const auto r = cli("kv get " + quoted((dir / "none.cc").string()) + " config port_n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), 1) << r.out;
}

TEST(Cli, KvReadsAndWritesPlainAndEncryptedDatabases) {
    test::delivered_files files;
    const auto plain = (files / "plain.cc").string();
    TMy_sqlite::save_datbase(plain);
    const auto encrypted = (files / kTemplateDbName).string();
    TMy_sqlite().FormCreate();  // encrypts the template copy in place
    ASSERT_TRUE(is_encrypted(encrypted));

    for (const auto& file : {plain, encrypted}) {
        // The CLI reads the key beside itself; point it at the same one explicitly.
        const std::string env = "PIXORA_DB_KEY=40915283 ";
        auto r = run_process(env + PIXORA_CLI + " kv set " + quoted(file) +
                             " config program_depict " + quoted("hall 'B'"));
        EXPECT_EQ(r.status, 0) << r.out;
        r = run_process(env + PIXORA_CLI + " kv get " + quoted(file) + " config program_depict");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "hall 'B'\n");
        r = run_process(env + PIXORA_CLI + " kv get " + quoted(file) + " config no_key");
        EXPECT_EQ(r.out, "0\n");
        r = run_process(env + PIXORA_CLI + " kv set " + quoted(file) + " config no_key 1");
        EXPECT_EQ(r.status, 1) << "a missing key is reported, not silently ignored";
    }
    EXPECT_FALSE(is_encrypted(plain));
}

}  // namespace
}  // namespace pixora
