#include <gtest/gtest.h>

#include "project/db_encryption.h"
#include "project/project_database.h"
#include "support/delivered_files.h"
#include "support/run_process.h"

namespace pixora {
namespace {

// Every job starts as the window does: the delivered databases are encrypted,
// after their backups, even by a job that reads nothing but a project.
TEST(CliStart, AJobEncryptsTheDeliveredDatabasesFirst) {
    test::delivered_files files;
    const auto project = files / "plain.cc";
    project_database::copy_template_to(project);
    ASSERT_FALSE(is_encrypted(files / kTemplateDbName));

    const auto r = test::run_process(std::string(PIXORA_CLI) + " kv get " +
                                     test::quoted(project.string()) + " config port_n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "0\n") << "nothing else is said";
    EXPECT_TRUE(is_encrypted(files / kTemplateDbName));
    EXPECT_TRUE(is_encrypted(files / kSettingsDbName));
    EXPECT_FALSE(is_encrypted(project)) << "a plain project stays plain";
}

}  // namespace
}  // namespace pixora
