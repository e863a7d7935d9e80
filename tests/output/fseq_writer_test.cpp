// FSEQ export read back by an independent reader: every channel of every
// frame against the frame file, for every lamp type and colour order,
// compressed and not, dense and sparse.
#include "output/fseq_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fseq_reader.h"
#include "output/sd_error.h"
#include "output/sd_format.h"
#include "sd_test_project.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::layout_of;

// Exports a small grid show to FSEQ with write_fseq and reads it back with test::read_fseq,
// checking header fields, variables and every channel of every frame. The show fixture builds the
// project, fills every cell, saves the frames once and keeps the saved bytes. expected_lamp and
// expected_frame rebuild each frame's full channel layout from those bytes, the colour order table
// and the controller spacing; the sparse cases cut that layout by the ranges the file reports.
// Further tests cover multi-block zstd output for a long show and a failed export that leaves an
// existing file untouched.
constexpr int kPorts = 2;
constexpr int kSlots = 3;
constexpr int kRows = 3;
constexpr int kCols = 4;
constexpr int kFrames = 7;

// Two controllers; the second has an empty slot between lamps and a port
// shorter than the others.
const std::vector<std::vector<test::lamp_at>> kLamps = {
    {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 1, 1}, {1, 0, 2, 3}, {1, 1, 2, 2}},
    {{0, 0, 1, 0}, {0, 2, 1, 2}, {1, 0, 0, 3}},
};

// Expectations come from the frame file as saved, not from the values passed to set_cell.
struct show {
    test::sd_project project{kPorts, kSlots, kRows, kCols, kFrames};
    bytes frames;

    show() {
        for (const auto& lamps : kLamps) {
            project.add_controller(lamps);
        }
        for (int k = 0; k < kFrames; ++k) {
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    // W stays unlit on some cells so W lamps take the brightest colour.
                    const auto v = static_cast<std::uint8_t>(k * 31 + r * 7 + c * 3);
                    // v wraps modulo 256 through the cast. G is v + 1 and B is 255 − v so the
                    // three colours differ, and W is v / 2 only where row + col is odd; for
                    // example, k 1, row 2, col 3 gives v 54, so R 54, G 55, B 201, W 27.
                    project.set_cell(
                        k, r, c,
                        {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(255 - v),
                         static_cast<std::uint8_t>((r + c) % 2 ? v / 2 : 0)});
                }
            }
        }
        project.save_frames();
        frames = test::read_all(project.job.frame_file);
    }
    // The frame file runs frame, row, column, with four bytes per cell; cell (1, 2, 3) starts at
    // ((1·3+2)·4+3)·4 = 92.
    const std::uint8_t* cell(int k, int r, int c) const {
        return frames.data() + ((k * kRows + r) * kCols + c) * 4;
    }
};

// The lamp's channels worked out from the colour order table, not the map.
bytes expected_lamp(const std::uint8_t* cell, int rgb_class, int rgb_ord) {
    // Lamp type 2 has one channel: W if lit, otherwise the largest of R, G and B.
    if (rgb_class == 2) {
        return {cell[3] != 0 ? cell[3] : std::max({cell[0], cell[1], cell[2]})};
    }
    bytes out(rgb_class == 1 ? 4 : 3);
    // pos[ch] is where colour ch lands in the lamp's output, so R, G and B move with the order
    // while type 1's W stays fourth.
    const auto& pos = colour_order_at(rgb_ord).position;
    for (int ch = 0; ch < 3; ++ch) {
        out[pos[ch]] = cell[ch];
    }
    if (rgb_class == 1) {
        out[3] = cell[3];
    }
    return out;
}

// Frame k as all channels from 0: controller j starts at universe 1 + j * U,
// U = universes one controller needs; ports follow one another.
bytes expected_frame(const show& s, int k, int rgb_class, int rgb_ord) {
    const int per_lamp = channels_of_lamp_type(rgb_class);
    const int per_controller = kPorts * kSlots * per_lamp;
    // Universes hold 510 channels here. For RGB, per_controller is 2·3·3 = 18, which fits one
    // universe, so controller 1 starts at channel 510. The buffer reaches exactly to the end of
    // the second controller's channels.
    const int universes = (per_controller + 509) / 510;
    bytes out(static_cast<std::size_t>(510 * universes + per_controller), 0);
    for (std::size_t j = 0; j < kLamps.size(); ++j) {
        for (const auto& l : kLamps[j]) {
            const auto lamp = expected_lamp(s.cell(k, l.row, l.col), rgb_class, rgb_ord);
            // Within its controller a lamp sits at (port · kSlots + slot) · per_lamp; the empty
            // slot and the short port stay zero.
            const std::size_t at = 510 * universes * j +
                                   static_cast<std::size_t>((l.port * kSlots + l.slot) * per_lamp);
            std::copy(lamp.begin(), lamp.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return out;
}

fseq_job job_of(const channel_map& map, const fs::path& frames, std::int64_t count,
                const fs::path& out) {
    fseq_job job;
    job.map = &map;
    job.frame_file = frames;
    job.frame_count = count;
    job.output_file = out;
    return job;
}

struct export_case {
    int rgb_class;
    int rgb_ord;
    fseq_compression compression;
    bool sparse;
};

TEST(FseqWriter, EveryChannelMatchesTheFrameFile) {
    std::vector<export_case> cases;
    // Lamp type 0 is run with every colour order, type 1 with orders 0 and 4, and type 2 with
    // order 0, each both compressed and not and both dense and sparse.
    for (const auto compression : {fseq_compression::none, fseq_compression::zstd}) {
        for (const bool sparse : {false, true}) {
            for (int ord = 0; ord < kColourOrderCount; ++ord) {
                cases.push_back({0, ord, compression, sparse});
            }
            cases.push_back({1, 0, compression, sparse});
            cases.push_back({1, 4, compression, sparse});
            cases.push_back({2, 0, compression, sparse});
        }
    }
    const show s;
    for (const auto& c : cases) {
        SCOPED_TRACE("lamp type " + std::to_string(c.rgb_class) + ", order " +
                     std::to_string(c.rgb_ord) + (c.sparse ? ", sparse" : "") +
                     (c.compression == fseq_compression::zstd ? ", zstd" : ""));
        const channel_map map(s.project.controllers,
                              layout_of(kPorts, kSlots, c.rgb_class, c.rgb_ord), {kRows, kCols});
        auto job = job_of(map, s.project.job.frame_file, kFrames, s.project.dir / "show.fseq");
        job.step_ms = 50;
        job.compression = c.compression;
        job.sparse = c.sparse;
        job.media_file = "show.mp3";
        const auto result = write_fseq(job);
        const auto f = test::read_fseq(test::read_all(job.output_file));
        // The byte count write_fseq reports must equal the size of the file on disk.
        EXPECT_EQ(result.bytes, static_cast<std::int64_t>(fs::file_size(job.output_file)));
        EXPECT_EQ(f.major, 2);
        EXPECT_EQ(f.step_ms, 50);
        EXPECT_EQ(f.compression, c.compression == fseq_compression::zstd ? 1 : 0);
        EXPECT_EQ(f.variables.at("mf"), "show.mp3");
        EXPECT_EQ(f.variables.at("sp"), "Pixora");
        ASSERT_EQ(f.frames, static_cast<std::uint32_t>(kFrames));
        for (int k = 0; k < kFrames; ++k) {
            const bytes all = expected_frame(s, k, c.rgb_class, c.rgb_ord);
            bytes want;
            if (c.sparse) {
                // Two ranges are required, and the frame data must equal the slices of the full
                // layout they name, joined in order.
                ASSERT_EQ(f.sparse.size(), 2u);
                for (const auto& [start, count] : f.sparse) {
                    want.insert(want.end(), all.begin() + start, all.begin() + start + count);
                }
            } else {
                EXPECT_TRUE(f.sparse.empty());
                want = all;
            }
            ASSERT_EQ(f.frame_data[k], want) << "frame " << k;
        }
    }
}

// All 1000 lamps share one cell, so every lamp repeats it. R carries k's low byte and G its high
// byte, so each of the 1000 frames differs.
TEST(FseqWriter, LongShowsAreCompressedInSeveralBlocks) {
    // 1000 pixels on one cell: 3000 channels a frame, 3 MB of channels in all.
    constexpr int kPixels = 1000;
    constexpr int kLong = 1000;
    std::vector<test::lamp_at> lamps;
    for (int n = 0; n < kPixels; ++n) {
        lamps.push_back({0, n, 0, 0});
    }
    test::sd_project p(1, kPixels, 1, 1, kLong);
    p.add_controller(lamps);
    for (int k = 0; k < kLong; ++k) {
        p.set_cell(k, 0, 0,
                   {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), 9, 0});
    }
    p.save_frames();
    const channel_map map(p.controllers, layout_of(1, kPixels), {1, 1});
    const auto job = job_of(map, p.job.frame_file, kLong, p.dir / "long.fseq");
    write_fseq(job);
    const auto file = test::read_all(job.output_file);
    const auto f = test::read_fseq(file);
    // Byte 21 is the low byte of the block count, and more than one block shows the data was
    // split.
    EXPECT_GT(file[21], 1);  // blocks
    ASSERT_EQ(f.frame_data.size(), static_cast<std::size_t>(kLong));
    for (int k = 0; k < kLong; ++k) {
        ASSERT_EQ(f.frame_data[k].size(), 3u * kPixels);
        // The last lamp, channels 2997 and 2998, only matches if every block was decompressed and
        // joined in order.
        EXPECT_EQ(f.frame_data[k][3 * 999], static_cast<std::uint8_t>(k));
        EXPECT_EQ(f.frame_data[k][3 * 999 + 1], static_cast<std::uint8_t>(k >> 8));
    }
}

// Two failures are run: more frames than the file holds, then a zero step. The prior content {1,
// 2, 3} must survive both, and no .partial file may remain.
TEST(FseqWriter, FailureLeavesThePreviousFile) {
    show s;
    const channel_map map(s.project.controllers, layout_of(kPorts, kSlots), {kRows, kCols});
    const fs::path target = s.project.dir / "show.fseq";
    test::write_all(target, {1, 2, 3});
    // The frame file holds fewer frames than asked for.
    auto job = job_of(map, s.project.job.frame_file, kFrames + 1, target);
    EXPECT_THROW(write_fseq(job), sd_error);
    EXPECT_EQ(test::read_all(target), (bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(s.project.dir / "show.fseq.partial"));
    job.frame_count = kFrames;
    // With a valid frame count restored, step_ms of 0 alone must still make the export fail.
    job.step_ms = 0;
    EXPECT_THROW(write_fseq(job), sd_error);
    EXPECT_EQ(test::read_all(target), (bytes{1, 2, 3}));
}

}  // namespace
}  // namespace pixora
