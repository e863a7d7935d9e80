// The capture step on a 1000 x 1000 grid, and deleting and multiplying
// frames of a 256 MiB frame file (64 frames of that grid) next to a plain
// copy of the same file. The file lives in the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/capture_step.h"
#include "frames/file_handle.h"
#include "frames/frame_edit.h"
#include "frames/frame_io.h"
#include "frames/frame_paths.h"
#include "frames/frame_pattern.h"
#include "frames/frame_store.h"

namespace {

using namespace pixora;
namespace fs = std::filesystem;

constexpr int kSide = 1000;
constexpr std::int64_t kFileFrames = 64;  // 64 x 4 000 000 bytes = 256 MiB

// A project folder for the benchmarks, removed at exit.
struct bench_folder {
    fs::path path = fs::temp_directory_path() / ("pixora-frames-bench-" + std::to_string(getpid()));
    bench_folder() { fs::create_directories(path); }
    ~bench_folder() { fs::remove_all(path); }
};

const fs::path& folder() {
    static const bench_folder f;
    return f.path;
}

// The project database the frame edits commit their counters to.
sqlite_db& database() {
    static sqlite_db db = test::counters_database(folder() / "bench.cc");
    return db;
}

void write_file(std::int64_t frames) {
    const frame_grid grid(kSide, kSide);
    ensure_frame_dir(folder());
    const file_handle f(frame_file_path(folder()), file_handle::mode::replace);
    std::vector<std::uint8_t> frame(grid.frame_bytes());
    for (std::int64_t k = 0; k < frames; ++k) {
        std::fill(frame.begin(), frame.end(), std::uint8_t(k));
        write_frame(f, grid, k, frame);
    }
    f.sync();  // so that its write-back does not land in the timed part
}

// Arguments: channel mode, 1 to merge into a stored frame (else append),
// bytes per pixel.
void BM_CaptureStep(benchmark::State& state) {
    const int mode = int(state.range(0));
    const bool merge = state.range(1) != 0;
    const int bpp = int(state.range(2));
    const frame_grid grid(kSide, kSide);
    write_file(1);
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * bpp, 0x80);
    const picture_view picture{pixels.data(), kSide, kSide, bpp, std::ptrdiff_t(kSide) * bpp};
    std::vector<std::uint8_t> buffer;
    const file_handle file = open_frame_file_for_writing(folder());
    for (auto _ : state) {
        // Merging rewrites frame 0; appending writes frame 1 every time.
        frame_counters c = merge ? frame_counters{0, 0, 0, 1} : frame_counters{1, 1, 1, 1};
        capture_step(file, grid, c, mode, picture, buffer);
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(grid.frame_bytes()));
}
BENCHMARK(BM_CaptureStep)
    ->ArgNames({"mode", "merge", "bpp"})
    ->Args({0, 0, 4})
    ->Args({0, 1, 4})
    ->Args({1, 1, 4})
    ->Args({0, 1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick of the frame edits: the frame file copied and the copy
// forced to the disk, as `cp` and `sync FILE` do. Returns the seconds taken.
double copy_and_sync() {
    const fs::path to = frame_dir(folder()) / "copy.bin";
    const auto start = std::chrono::steady_clock::now();
    fs::copy_file(frame_file_path(folder()), to, fs::copy_options::overwrite_existing);
    file_handle(to, file_handle::mode::read_write).sync();
    const double taken = seconds_since(start);
    fs::remove(to);
    return taken;
}

// Runs `edit` on a fresh file each iteration, with a plain copy of the same
// file timed beside it, and reports the edit's time over the copy's.
template <typename Edit>
void edit_beside_copy(benchmark::State& state, Edit edit) {
    double edits = 0;
    double copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        write_file(kFileFrames);
        copies += copy_and_sync();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        edit();
        edits += seconds_since(start);
    }
    state.counters["ratio_to_copy"] = edits / copies;
}

// Deletes the last quarter of the frames (192 MiB are written).
void BM_DeleteFrames(benchmark::State& state) {
    const frame_grid grid(kSide, kSide);
    edit_beside_copy(state, [&] {
        frame_counters c{kFileFrames, kFileFrames, kFileFrames, kFileFrames};
        deletframes({database(), folder(), grid}, c, kFileFrames * 3 / 4, kFileFrames - 1);
    });
    state.SetBytesProcessed(state.iterations() * std::int64_t(grid.bytes_of(kFileFrames * 3 / 4)));
}
BENCHMARK(BM_DeleteFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Doubles the first quarter of the frames (320 MiB are written).
void BM_MultiplyFrames(benchmark::State& state) {
    const frame_grid grid(kSide, kSide);
    edit_beside_copy(state, [&] {
        frame_counters c{kFileFrames, kFileFrames, kFileFrames, kFileFrames};
        HY_Multiple({database(), folder(), grid}, c, 1, kFileFrames / 4, 1);
    });
    state.SetBytesProcessed(state.iterations() * std::int64_t(grid.bytes_of(kFileFrames * 5 / 4)));
}
BENCHMARK(BM_MultiplyFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The yardstick: copying the whole 256 MiB file, with (1) or without (0)
// forcing it to the disk as the frame edits do.
void BM_PlainCopy(benchmark::State& state) {
    const frame_grid grid(kSide, kSide);
    write_file(kFileFrames);
    const fs::path to = frame_dir(folder()) / "copy.bin";
    for (auto _ : state) {
        fs::copy_file(frame_file_path(folder()), to, fs::copy_options::overwrite_existing);
        if (state.range(0) != 0) {
            file_handle(to, file_handle::mode::read_write).sync();
        }
    }
    fs::remove(to);
    state.SetBytesProcessed(state.iterations() * std::int64_t(grid.bytes_of(kFileFrames)));
}
BENCHMARK(BM_PlainCopy)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
