/*
 * Tests myfile_map_class, a memory mapping of one file. openfile maps the whole file, grows or
 * creates it to a requested size, or maps only the first bytes of a larger file. read, write and
 * get_PData reach the mapped bytes, and set_file_size cuts the file and leaves the map closed. A
 * move leaves a single owner, and a failed open leaves nothing mapped.
 */
#include "frames/myfile_map_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

using test::temp_dir;
namespace fs = std::filesystem;

// Replaces any file at p with n bytes of value v.
void make_file(const fs::path& p, std::size_t n, std::uint8_t v) {
    const file_handle f(p, file_handle::mode::replace);
    f.write_at(0, std::vector<std::uint8_t>(n, v));
}

TEST(MyfileMap, MapsTheWholeFileOrGrowsItToTheGivenSize) {
    struct Case {
        std::uint64_t existing;  // 0: no file yet
        std::uint64_t asked;
        std::uint64_t mapped;
        std::uint64_t file_after;
    };
    // An asked size of 0 means the file's own size. A larger size grows the file, and a smaller
    // one maps a prefix without cutting it.
    const Case cases[] = {
        {1000, 0, 1000, 1000}, {1000, 4096, 4096, 4096},
        {1000, 10, 10, 1000},  // a smaller size maps a part and keeps the file
        {0, 0, 0, 0},          // created empty: nothing to map
        {0, 64, 64, 64},
    };
    for (const Case& t : cases) {
        temp_dir dir;
        const fs::path p = dir / "m.bin";
        if (t.existing > 0) {
            make_file(p, t.existing, 9);
        }
        myfile_map_class m;
        m.openfile(p, t.asked);
        EXPECT_EQ(m.filesize(), t.mapped) << t.existing << "/" << t.asked;
        EXPECT_EQ(m.get_PData().size(), t.mapped);
        EXPECT_EQ(fs::file_size(p), t.file_after);
        if (t.existing > 0) {
            EXPECT_EQ(m.read(0), 9);
        }
    }
}

TEST(MyfileMap, WritesReachTheFileAndSetFileSizeCutsIt) {
    temp_dir dir;
    const fs::path p = dir / "m.bin";
    make_file(p, 100, 0);
    myfile_map_class m;
    m.openfile(p);
    m.write(0, 0xAB);
    m.write(99, 0xCD);
    m.get_PData()[50] = 0xEF;
    // Byte 99 lies past the cut. Bytes 0 and 50, written through write and through get_PData, must
    // already be in the file.
    m.set_file_size(60);
    EXPECT_FALSE(m.is_open());
    const std::vector<std::uint8_t> bytes = test::file_bytes(p);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[50], 0xEF);
}

TEST(MyfileMap, PositionsOutsideTheMappingThrow) {
    temp_dir dir;
    myfile_map_class m;
    EXPECT_THROW(m.read(0), frame_error);  // closed
    m.openfile(dir / "m.bin", 16);
    EXPECT_NO_THROW(m.write(15, 1));
    EXPECT_THROW(m.write(16, 1), frame_error);
    EXPECT_THROW(m.read(1ull << 40), frame_error);
}

TEST(MyfileMap, MoveKeepsOneOwnerAndFailedOpenLeavesItClosed) {
    temp_dir dir;
    myfile_map_class a;
    a.openfile(dir / "m.bin", 8);
    a.write(3, 42);
    myfile_map_class b(std::move(a));
    EXPECT_FALSE(a.is_open());
    EXPECT_EQ(a.filesize(), 0u);
    EXPECT_EQ(b.read(3), 42);

    fs::create_directories(dir / "folder");
    // Opening a directory fails, and b's earlier 8-byte mapping is dropped too rather than kept.
    EXPECT_THROW(b.openfile(dir / "folder"), frame_error);
    EXPECT_FALSE(b.is_open());
    EXPECT_TRUE(b.get_PData().empty());
    b.close();  // nothing held: nothing to do
}

}  // namespace
}  // namespace pixora
