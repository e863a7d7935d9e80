// The whole write: file set and folders, headers per controller, large shows,
// buffering, and what a failure leaves behind.
#include "output/sd_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "layout/durable_io.h"
#include "output/sd_error.h"
#include "output/sd_paths.h"
#include "sd_test_project.h"
#include "support/allocated_space.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::bytes;

std::vector<fs::path> files_under(const fs::path& root) {
    std::vector<fs::path> found;
    if (fs::exists(root)) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            found.push_back(fs::relative(e.path(), root));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SdFileSet, FolderPerControllerNamedAfterTheChosenFile) {
    const sd_file_set set(fs::path("/card/0.bin"));
    EXPECT_EQ(set.base(), fs::path("/card/0"));
    EXPECT_EQ(set.file(0), fs::path("/card/0/1/0.bin"));
    EXPECT_EQ(set.file(11), fs::path("/card/0/12/0.bin"));
    EXPECT_EQ(sd_file_set(fs::path("/card/show")).file(0), fs::path("/card/show/1/show"));
    EXPECT_THROW(sd_file_set(fs::path("/card/")), sd_error);
}

TEST(SdWriter, TwoControllersGetTheirOwnFoldersAndHeaders) {
    test::sd_project p(2, 3, 2, 2, 2);
    p.add_controller({{0, 0, 0, 0}, {1, 2, 0, 1}});
    p.add_controller({{0, 0, 1, 1}});
    p.set_cell(1, 1, 1, {0xFF, 0, 0, 0});
    p.save_frames();
    const auto result = write_sd_files(p.job);
    EXPECT_EQ(result.outcome, sd_outcome::written);
    EXPECT_EQ(result.message, "SD OUT OK");
    ASSERT_EQ(result.files, (std::vector<fs::path>{p.output(0), p.output(1)}));
    EXPECT_EQ(files_under(p.dir / "card"),
              (std::vector<fs::path>{"0", "0/1", "0/1/0.bin", "0/2", "0/2/0.bin"}));
    EXPECT_TRUE(p.header(0).first_controller);
    EXPECT_FALSE(p.header(1).first_controller);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(p.header(j).icn, 4);
        EXPECT_EQ(p.header(j).ff_chip, 7);
        EXPECT_EQ(p.header(j).frame_count, 2u);
        EXPECT_EQ(p.header(j).frame_bytes, 18);
    }
    // Only controller 2's lamp is lit, in frame 1: its R byte of slot 0, port 0.
    bytes second(36, 0);
    second[18] = 0xFF;
    EXPECT_EQ(p.data(1), second);
    EXPECT_EQ(p.data(0), bytes(36, 0));
    const bytes f0 = p.file(0);
    const bytes f1 = p.file(1);
    EXPECT_NE(bytes(f0.begin() + 112, f0.begin() + 512), bytes(f1.begin() + 112, f1.begin() + 512))
        << "each file draws its own filler";
}

TEST(SdWriter, SeventyThousandFrames) {
    test::sd_project p(1, 1, 1, 1, 70000);
    p.add_controller({{0, 0, 0, 0}});
    for (int f = 0; f < 70000; ++f) {
        p.set_cell(f, 0, 0,
                   {static_cast<std::uint8_t>(f), 0, static_cast<std::uint8_t>(f >> 8), 0});
    }
    p.save_frames();
    write_sd_files(p.job);
    const bytes file = p.file(0);
    ASSERT_EQ(file.size(), 512u + 70000u * 3u);
    EXPECT_EQ(test::blocks_beyond_end(p.output(0)), 0);
    const int o = file[0];
    EXPECT_EQ(file[o + 23], 0x01);
    EXPECT_EQ(file[o + 6], 0x11);
    EXPECT_EQ(file[o + 7], 0x70);
    EXPECT_EQ(p.header(0).frame_count, 70000u);
    for (int f : {0, 1, 255, 256, 69999}) {
        const std::size_t at = 512 + static_cast<std::size_t>(f) * 3;
        EXPECT_EQ(file[at], reverse_bits(static_cast<std::uint8_t>(f))) << f;
        EXPECT_EQ(file[at + 2], reverse_bits(static_cast<std::uint8_t>(f >> 8))) << f;
    }
}

// Batches of frames must not change a byte, also where W-lamp groups of three
// straddle batch boundaries (5 data bytes per frame).
TEST(SdWriter, OutputDoesNotDependOnBufferSize) {
    for (int rgb_class : {0, 2}) {
        test::sd_project p(1, 5, 1, 5, 37);
        p.job.params.lamp_kind = rgb_class;
        p.job.params.rgb_ord = 4;
        p.add_controller({{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 2}, {0, 3, 0, 3}, {0, 4, 0, 4}});
        for (int f = 0; f < 37; ++f) {
            for (int c = 0; c < 5; ++c) {
                const auto v = static_cast<std::uint8_t>(f * 5 + c + 1);
                p.set_cell(f, 0, c, {v, static_cast<std::uint8_t>(v ^ 0x55), 0, v});
            }
        }
        p.save_frames();
        write_sd_files(p.job);
        const bytes whole = p.file(0);
        EXPECT_EQ(test::blocks_beyond_end(p.output(0)), 0) << "lamp type " << rgb_class;
        for (std::size_t buffer : {std::size_t{1}, std::size_t{20 * 3}, std::size_t{20 * 7}}) {
            p.job.buffer_bytes = buffer;
            write_sd_files(p.job);
            EXPECT_EQ(p.file(0), whole) << "lamp type " << rgb_class << ", buffer " << buffer;
        }
    }
}

TEST(SdWriter, ProgressCountsFramesUpToTheTotal) {
    test::sd_project p(1, 1, 1, 1, 10);
    p.add_controller({{0, 0, 0, 0}});
    p.save_frames();
    p.job.buffer_bytes = 12;  // three frames per batch
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    p.job.progress = [&](std::int64_t done, std::int64_t total) { seen.emplace_back(done, total); };
    write_sd_files(p.job);
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                        {3, 10}, {6, 10}, {9, 10}, {10, 10}}));
}

// A second write replaces the controller folders with all they held, as if
// deleted and made afresh; what the new set does not stand for stays.
TEST(SdWriter, SecondWriteReplacesTheControllerFoldersAndKeepsTheRest) {
    test::sd_project p(1, 1, 1, 1, 1);
    p.add_controller({{0, 0, 0, 0}});
    p.save_frames();
    write_sd_files(p.job);
    fs::create_directories(p.dir / "card/0/1/old");
    test::write_all(p.dir / "card/0/1/old/x.bin", {1, 2});
    test::write_all(p.dir / "card/0/1/stray.bin", {3});
    fs::create_directories(p.dir / "card/0/9");
    test::write_all(p.dir / "card/0/9/0.bin", {9});  // an earlier set of more controllers
    test::write_all(p.dir / "card/0/notes.txt", {1, 2, 3});
    p.job.random_seed = 43;
    write_sd_files(p.job);
    EXPECT_EQ(files_under(p.dir / "card"),
              (std::vector<fs::path>{"0", "0/1", "0/1/0.bin", "0/9", "0/9/0.bin", "0/notes.txt"}))
        << "nothing is left beside the set";
    EXPECT_EQ(p.file(0).size(), 512u + 3u);
    EXPECT_EQ(test::read_all(p.dir / "card/0/notes.txt"), (bytes{1, 2, 3}));
}

TEST(SdWriter, UnsupportedIcWritesHeadersAlone) {
    test::sd_project p(1, 1, 1, 1, 5);
    p.job.ic.icn = 151;  // a bit-plane chip on a byte-format model
    p.add_controller({{0, 0, 0, 0}});
    test::write_all(p.job.frame_file, {});  // the data is not read at all
    const auto result = write_sd_files(p.job);
    EXPECT_EQ(result.outcome, sd_outcome::header_only);
    EXPECT_EQ(result.message, "SD OUT OK");
    EXPECT_EQ(p.file(0).size(), 512u);
    EXPECT_EQ(p.header(0).frame_count, 5u);
    EXPECT_EQ(p.header(0).icn, 151);
}

TEST(SdWriter, NothingToWrite) {
    test::sd_project p(2, 2, 1, 1, 1);
    p.add_controller({});
    p.save_frames();
    auto result = write_sd_files(p.job);
    EXPECT_EQ(result.outcome, sd_outcome::no_lamps);
    EXPECT_EQ(result.message, "请先在画布绘制像素点");
    EXPECT_EQ(sd_precheck(p.job)->outcome, sd_outcome::no_lamps);

    p.controllers.clear();
    p.add_controller({{1, 0, 0, 0}});  // a lamp on port 2 alone still counts
    fs::remove(p.job.frame_file);
    result = write_sd_files(p.job);
    EXPECT_EQ(result.outcome, sd_outcome::no_frame_file);
    EXPECT_TRUE(result.message.empty());
    EXPECT_FALSE(fs::exists(p.dir / "card"));

    p.save_frames();
    EXPECT_FALSE(sd_precheck(p.job).has_value());
    EXPECT_EQ(write_sd_files(p.job).outcome, sd_outcome::written);
}

// Bad inputs are refused before any folder is touched.
TEST(SdWriter, BadInputsTouchNothing) {
    struct bad_case {
        const char* name;
        void (*spoil)(test::sd_project&);
    };
    const bad_case cases[] = {
        {"frame file short of F frames", [](test::sd_project& p) { p.job.frame_count = 3; }},
        {"lamp outside the grid",
         [](test::sd_project& p) {
             p.controllers[0] = test::controller_with(1, 2, {{0, 1, 0, 1}});
         }},
        {"colour order 6", [](test::sd_project& p) { p.job.params.rgb_ord = 6; }},
        {"lamp type 3", [](test::sd_project& p) { p.job.params.lamp_kind = 3; }},
        {"no ports", [](test::sd_project& p) { p.job.params.port_n = 0; }},
        {"frames beyond 24 bits", [](test::sd_project& p) { p.job.frame_count = 1 << 24; }},
        {"frame file inside a controller folder",
         [](test::sd_project& p) {
             fs::create_directories(p.dir / "card/0/1");
             fs::rename(p.job.frame_file, p.dir / "card/0/1/data.bin");
             p.job.frame_file = p.dir / "card/0/1/data.bin";
         }},
    };
    for (const auto& c : cases) {
        test::sd_project p(1, 2, 1, 1, 2);
        p.add_controller({{0, 0, 0, 0}});
        p.save_frames();
        c.spoil(p);
        const auto before = files_under(p.dir / "card");
        EXPECT_THROW(write_sd_files(p.job), sd_error) << c.name;
        EXPECT_EQ(files_under(p.dir / "card"), before) << c.name;
    }
}

// The frame file shrinks under the writer after the first batch: the new
// files are dropped and the previous set stays as it was.
TEST(SdWriter, FailurePartWayKeepsThePreviousSet) {
    test::sd_project p(1, 1, 1, 1, 8);
    p.add_controller({{0, 0, 0, 0}});
    p.add_controller({{0, 0, 0, 0}});
    p.save_frames();
    write_sd_files(p.job);
    const bytes old0 = p.file(0);
    const bytes old1 = p.file(1);

    p.set_cell(0, 0, 0, {9, 9, 9, 9});
    p.save_frames();
    p.job.random_seed = 7;
    p.job.buffer_bytes = 8;  // two frames per batch
    p.job.progress = [&](std::int64_t, std::int64_t) { fs::resize_file(p.job.frame_file, 12); };
    EXPECT_THROW(write_sd_files(p.job), sd_error);
    EXPECT_EQ(files_under(p.dir / "card/0"),
              (std::vector<fs::path>{"1", "1/0.bin", "2", "2/0.bin"}));
    EXPECT_EQ(p.file(0), old0);
    EXPECT_EQ(p.file(1), old1);

    // A first write that fails leaves nothing behind at all.
    fs::remove_all(p.dir / "card");
    p.save_frames();
    EXPECT_THROW(write_sd_files(p.job), sd_error);
    EXPECT_EQ(files_under(p.dir / "card"), std::vector<fs::path>{});
}

// Everything under the output folder, by content.
std::map<fs::path, bytes> set_under(const fs::path& root) {
    std::map<fs::path, bytes> set;
    for (const auto& rel : files_under(root)) {
        set[rel] = fs::is_regular_file(root / rel) ? test::read_all(root / rel) : bytes{};
    }
    return set;
}

// A crash between the two renames of a file system without folder exchange
// left the old set as "<B>.previous" and no B: the next write mends that
// first, so the files kept from the old set survive.
TEST(SdWriter, TheOldSetLeftBesideIsPutBackFirst) {
    test::sd_project p(1, 1, 1, 1, 1);
    p.add_controller({{0, 0, 0, 0}});
    p.save_frames();
    write_sd_files(p.job);
    test::write_all(p.dir / "card/0/notes.txt", {7});
    fs::rename(p.dir / "card/0", p.dir / "card/0.previous");
    fs::create_directories(p.dir / "card/0.staged/1");  // the new set, never landed
    write_sd_files(p.job);
    EXPECT_EQ(files_under(p.dir / "card"),
              (std::vector<fs::path>{"0", "0/1", "0/1/0.bin", "0/notes.txt"}));
}

// An I/O error at any sync point of the write leaves the old set or the new
// one, never a mix; where the folder exchange fails, the two renames land it.
TEST(SdWriter, AnInjectedErrorAtEverySyncPointLeavesTheOldOrTheNewSet) {
    test::sd_project p(1, 1, 1, 1, 4);
    for (int j = 0; j < 3; ++j) {
        p.add_controller({{0, 0, 0, 0}});
    }
    p.save_frames();
    const auto write_old = [&] {
        fs::remove_all(p.dir / "card");
        p.set_cell(0, 0, 0, {1, 1, 1, 1});
        p.save_frames();
        p.job.random_seed = 1;
        write_sd_files(p.job);
        p.set_cell(0, 0, 0, {2, 2, 2, 2});
        p.save_frames();
        p.job.random_seed = 2;
    };
    write_old();
    const auto before = set_under(p.dir / "card");
    write_sd_files(p.job);
    const auto after = set_under(p.dir / "card");
    ASSERT_NE(before, after);
    bool reached_the_end = false;
    for (long long n = 1; n < 200 && !reached_the_end; ++n) {
        write_old();
        const long long start = sync_points_passed();
        plan_sync_fault(sync_fault::fail, n);
        try {
            write_sd_files(p.job);
        } catch (const io_error&) {
        }
        reached_the_end = sync_points_passed() - start < n;
        plan_sync_fault(sync_fault::fail, 0);
        const auto now = set_under(p.dir / "card");
        EXPECT_TRUE(now == before || now == after) << "failed at sync point " << n;
    }
    EXPECT_TRUE(reached_the_end);
}

// Marks files as ones the system refuses to delete (the immutable flag), and
// takes the mark off every file under `root` at the end, wherever they went.
class undeletable_files {
  public:
    explicit undeletable_files(fs::path root) : root_(std::move(root)) {}
    ~undeletable_files() {
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            if (e.is_regular_file()) {
                set(e.path(), false);
            }
        }
    }
    // False when this file system or user cannot do it.
    bool mark(const fs::path& file) {
        test::write_all(file, {1});
        return set(file, true);
    }

  private:
    static bool set(const fs::path& file, bool on) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    }
    fs::path root_;
};

// A controller folder that cannot be cleared: the set that lands is the old
// one or the new one, never the first controllers new and the others old or
// without their file.
TEST(SdWriter, AFolderThatCannotBeClearedNeverLeavesAMixedSet) {
    test::sd_project p(1, 1, 1, 1, 2);
    p.add_controller({{0, 0, 0, 0}});
    p.add_controller({{0, 0, 0, 0}});
    p.save_frames();
    write_sd_files(p.job);
    const auto before = set_under(p.dir / "card/0");
    undeletable_files locked(p.dir.path());
    if (!locked.mark(p.dir / "card/0/2/locked")) {
        GTEST_SKIP() << "this file system or user cannot mark a file undeletable";
    }
    p.set_cell(0, 0, 0, {9, 9, 9, 9});
    p.save_frames();
    try {
        write_sd_files(p.job);
    } catch (const sd_error&) {
    }
    std::map<fs::path, bytes> now = set_under(p.dir / "card/0");
    now.erase("2/locked");
    std::map<fs::path, bytes> old = before;
    EXPECT_TRUE(now == old || (now.size() == 4 && p.data(0) != bytes{} && p.data(1) != bytes{} &&
                               p.file(0) != old["1/0.bin"] && p.file(1) != old["2/0.bin"]))
        << "controller 1 " << (p.file(0) == old["1/0.bin"] ? "old" : "new") << ", controller 2 "
        << (p.file(1) == old["2/0.bin"] ? "old"
            : fs::exists(p.output(1))   ? "new"
                                        : "missing");
}

TEST(SdWriter, ManyControllersTakeSeveralPasses) {
    test::sd_project p(1, 1, 1, 70, 2);
    for (int j = 0; j < 70; ++j) {
        p.add_controller({{0, 0, 0, j}});
        p.set_cell(1, 0, j, {static_cast<std::uint8_t>(j + 1), 0, 0, 0});
    }
    p.save_frames();
    std::int64_t last_done = 0;
    std::int64_t last_total = 0;
    p.job.progress = [&](std::int64_t d, std::int64_t t) {
        last_done = d;
        last_total = t;
    };
    EXPECT_EQ(write_sd_files(p.job).files.size(), 70u);
    EXPECT_EQ(last_done, last_total);
    for (int j : {0, 63, 64, 69}) {
        EXPECT_EQ(p.data(j), (bytes{0, 0, 0, reverse_bits(static_cast<std::uint8_t>(j + 1)), 0, 0}))
            << j;
        EXPECT_EQ(p.header(j).first_controller, j == 0);
    }
}

}  // namespace
}  // namespace pixora
