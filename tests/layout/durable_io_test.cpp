/*
 * Tests the durable file helpers. rename_durably replaces a file, exchange_durably swaps two
 * folders' contents, remove_durably accepts a file that is already gone, and failures surface as
 * io_error. A global fault plan set with plan_sync_fault, read back through sync_points_passed,
 * makes a chosen sync point fail, which shows that a step stops before changing its target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "layout/durable_io.h"
#include "support/temp_dir.h"
#include "support/throws.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DurableIo, RenameReplacesAndExchangeSwapsFolders) {
    test::temp_dir dir;
    put(dir / "a", "new");
    put(dir / "b", "old");
    rename_durably(dir / "a", dir / "b");
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_EQ(get(dir / "b"), "new");

    fs::create_directories(dir / "set");
    fs::create_directories(dir / "set.next");
    put(dir / "set" / "1.bin", "old set");
    put(dir / "set.next" / "1.bin", "new set");
    // Both folders remain after the exchange, each holding the other's old contents.
    exchange_durably(dir / "set.next", dir / "set");
    EXPECT_EQ(get(dir / "set" / "1.bin"), "new set");
    EXPECT_EQ(get(dir / "set.next" / "1.bin"), "old set");

    remove_durably(dir / "b");
    remove_durably(dir / "b");  // a missing file is already removed
    EXPECT_FALSE(fs::exists(dir / "b"));
}

TEST(DurableIo, FailuresNameTheFileAndTheCause) {
    test::temp_dir dir;
    EXPECT_TRUE(test::throws<io_error>(
        [&] { rename_durably(dir / "missing", dir / "target"); },
        ::testing::AllOf(::testing::HasSubstr("missing"), ::testing::HasSubstr("No such file"))));
    // Neither folder exists.
    EXPECT_THROW(exchange_durably(dir / "x", dir / "y"), io_error);
    // The parent folder does not exist.
    EXPECT_THROW(write_file_synced(dir / "no-folder" / "f", {}), io_error);
}

TEST(DurableIo, AnInjectedFailureStopsTheStepBeforeItHappens) {
    test::temp_dir dir;
    put(dir / "a", "new");
    put(dir / "b", "old");
    // Counter before the planned failure, which targets the first sync point.
    const long long before = sync_points_passed();
    plan_sync_fault(sync_fault::fail, 1);
    EXPECT_THROW(rename_durably(dir / "a", dir / "b"), io_error);
    // The target still holds its old contents, and the failing sync point counts as passed.
    EXPECT_EQ(get(dir / "b"), "old");
    EXPECT_EQ(sync_points_passed(), before + 1);
    // The plan fires once.
    rename_durably(dir / "a", dir / "b");
    EXPECT_EQ(get(dir / "b"), "new");

    plan_sync_fault(sync_fault::fail, 2);  // the rename passes, the folder sync fails
    put(dir / "c", "third");
    // With the plan at the second sync point, the call still throws even though that point comes
    // after the rename.
    EXPECT_THROW(rename_durably(dir / "c", dir / "b"), io_error);
    plan_sync_fault(sync_fault::fail, 0);
}

}  // namespace
}  // namespace pixora
