// Byte patches: ranges land at their offsets, writing one twice changes
// nothing more, and a damaged or overlong patch writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "layout/byte_patch.h"
#include "layout/durable_io.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string content(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BytePatch : public ::testing::Test {
  protected:
    void SetUp() override { std::ofstream(target(), std::ios::binary) << "0123456789"; }
    fs::path target() const { return dir / "target.bin"; }
    fs::path patch_file() const { return dir / "target.bin.patch"; }
    test::temp_dir dir;
};

TEST_F(BytePatch, RangesLandAtTheirOffsetsAndTwiceIsOnce) {
    byte_patch p;
    p.add(0, bytes("ab"));
    p.add(7, bytes("xyz"));
    write_patch_file(patch_file(), p);
    apply_patch_file(patch_file(), target());
    EXPECT_EQ(content(target()), "ab23456xyz");
    apply_patch_file(patch_file(), target());  // a patch cut short is written again
    EXPECT_EQ(content(target()), "ab23456xyz");
}

TEST_F(BytePatch, ADamagedOrOverlongPatchWritesNothing) {
    byte_patch beyond;
    beyond.add(0, bytes("ab"));
    beyond.add(8, bytes("xyz"));  // one byte past the end
    byte_patch cut;
    cut.add(2, bytes("cd"));
    auto cut_bytes = cut.bytes();
    cut_bytes.pop_back();
    const std::vector<std::vector<std::uint8_t>> cases = {beyond.bytes(), cut_bytes, {1, 2, 3}};
    for (const auto& c : cases) {
        std::ofstream(patch_file(), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.data()), static_cast<std::streamsize>(c.size()));
        EXPECT_THROW(apply_patch_file(patch_file(), target()), io_error);
        EXPECT_EQ(content(target()), "0123456789");
    }
}

}  // namespace
}  // namespace pixora
