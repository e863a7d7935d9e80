/*
 * Tests file_handle, which owns one open file descriptor: a move hands the descriptor over and
 * leaves the source closed, while assigning over a handle or destroying it closes the descriptor
 * it held. Reads, writes and size changes use 64-bit offsets, and failures are thrown as
 * frame_error.
 */
#include "frames/file_handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frames/frame_error.h"
#include "support/temp_dir.h"
#include "support/throws.h"

namespace pixora {
namespace {

using test::temp_dir;

// fcntl with F_GETFD returns -1 for a descriptor that is not open, which shows whether a handle
// has closed its file.
bool fd_is_open(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileHandle, MovesOwnershipAndClosesOnce) {
    temp_dir dir;
    file_handle a(dir / "a.bin", file_handle::mode::open_or_create);
    const int fd = a.native_handle();
    file_handle b(std::move(a));
    EXPECT_FALSE(a.is_open());
    EXPECT_EQ(b.native_handle(), fd);
    EXPECT_EQ(b.path(), dir / "a.bin");

    file_handle c(dir / "c.bin", file_handle::mode::open_or_create);
    const int fd_c = c.native_handle();
    c = std::move(b);  // c's own file is closed by the assignment
    EXPECT_FALSE(fd_is_open(fd_c));
    EXPECT_EQ(c.native_handle(), fd);
    { file_handle d(std::move(c)); }
    EXPECT_FALSE(fd_is_open(fd));  // the destructor closed it

    file_handle e(dir / "e.bin", file_handle::mode::open_or_create);
    e.close();
    EXPECT_FALSE(e.is_open());
    // A second close does nothing, but size() on a closed handle throws.
    EXPECT_NO_THROW(e.close());
    EXPECT_THROW(e.size(), frame_error);
}

TEST(FileHandle, OpenErrorsNameTheFile) {
    temp_dir dir;
    // Opening a missing file for reading throws a frame_error whose message contains the file
    // name; read_write mode does not create the file either.
    EXPECT_TRUE(test::throws<frame_error>(
        [&] { file_handle f(dir / "missing.bin", file_handle::mode::read); },
        ::testing::HasSubstr("missing.bin")));
    EXPECT_THROW(file_handle(dir / "missing.bin", file_handle::mode::read_write), frame_error);
}

TEST(FileHandle, ReadsAndWritesFarBeyondFourGiB) {
    temp_dir dir;
    const file_handle f(dir / "big.bin", file_handle::mode::open_or_create);
    const std::uint64_t at = 5ull << 30;  // the file stays sparse
    const std::array<std::uint8_t, 4> data{1, 2, 3, 4};
    f.write_at(at, data);
    EXPECT_EQ(f.size(), at + 4);

    std::array<std::uint8_t, 6> back{};
    // Reading 6 bytes from at - 1 gets the 0 of the sparse hole and then the 4 written bytes, so
    // it returns 5; the sixth element keeps its initial 0.
    EXPECT_EQ(f.read_at(at - 1, back), 5u);  // stops at the end of the file
    EXPECT_EQ(back, (std::array<std::uint8_t, 6>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(f.read_at(at + 100, back), 0u);
}

TEST(FileHandle, ReplaceEmptiesAndResizeCutsOrGrows) {
    temp_dir dir;
    {
        const file_handle f(dir / "f.bin", file_handle::mode::open_or_create);
        f.write_at(0, std::vector<std::uint8_t>(100, 7));
    }
    // replace mode opens the existing 100-byte file empty.
    const file_handle g(dir / "f.bin", file_handle::mode::replace);
    EXPECT_EQ(g.size(), 0u);
    g.resize(10);
    EXPECT_EQ(g.size(), 10u);
    g.resize(3);
    EXPECT_EQ(g.size(), 3u);
}

TEST(FileHandle, WritingToAReadOnlyHandleFails) {
    temp_dir dir;
    { file_handle(dir / "r.bin", file_handle::mode::open_or_create); }
    const file_handle r(dir / "r.bin", file_handle::mode::read);
    EXPECT_THROW(r.write_at(0, std::vector<std::uint8_t>(4, 1)), frame_error);
    EXPECT_EQ(r.size(), 0u);
}

}  // namespace
}  // namespace pixora
