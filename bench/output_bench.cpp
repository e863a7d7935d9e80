// Writing SD files against a plain copy of the same frame file: 8 controllers
// x 4 ports x 1024 slots on a 128 x 256 grid, 2000 frames (250 MiB).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "output/sd_writer.h"
#include "synthetic_show.h"

namespace {

namespace fs = std::filesystem;
using namespace pixora;

constexpr int kControllers = 8;
constexpr int kPorts = 4;
constexpr int kSlots = 1024;
constexpr int kRows = 128;
constexpr int kCols = 256;
constexpr std::int64_t kFrames = 2000;

// One frame file and one lamp per cell, shared by every benchmark of the run.
struct bench_project {
    bench_project()
        : controllers(bench::wired_in_reading_order(kControllers, kPorts, kSlots, kCols)) {
        fs::create_directories(dir);
        bench::write_synthetic_frames(frame_file, kRows, kCols, kFrames);
    }
    ~bench_project() { fs::remove_all(dir); }

    sd_write_job job(int rgb_class, const char* model, int icn) const {
        sd_write_job j;
        j.controllers = &controllers;
        j.params.port_n = kPorts;
        j.params.slots_per_port = kSlots;
        j.params.lamp_kind = rgb_class;
        j.params.rgb_ord = 5;
        j.ic.icn = icn;
        j.model_name = model;
        j.frame_count = kFrames;
        j.grid_rows = kRows;
        j.grid_cols = kCols;
        j.frame_file = frame_file;
        j.output_file = dir / "card" / "0.bin";
        return j;
    }

    fs::path dir = fs::temp_directory_path() / ("pixora-sd-bench-" + std::to_string(::getpid()));
    fs::path frame_file = dir / "data.bin";
    controller_list controllers;
};

const bench_project& project() {
    static const bench_project p;
    return p;
}

constexpr std::int64_t kFrameFileBytes = kFrames * kRows * kCols * 4;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The frame file copied whole and the copy flushed, as `cp` and `sync FILE`
// do; the seconds taken.
double copy_and_sync() {
    const auto& p = project();
    const fs::path target = p.dir / "copy.bin";
    const auto start = std::chrono::steady_clock::now();
    fs::copy_file(p.frame_file, target, fs::copy_options::overwrite_existing);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
    return seconds_since(start);
}

// Each write is timed beside a plain copy of the frame file; the ratio of
// the two is reported.
void run_writer(benchmark::State& state, int rgb_class, const char* model, int icn) {
    const auto job = project().job(rgb_class, model, icn);
    double writes = 0;
    double copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copies += copy_and_sync();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(write_sd_files(job));
        writes += seconds_since(start);
    }
    state.counters["ratio_to_copy"] = writes / copies;
    state.SetBytesProcessed(state.iterations() * kFrameFileBytes);
}

void BM_SdWriteRgb(benchmark::State& state) {
    run_writer(state, 0, "QK-SD-4", 4);
}
void BM_SdWriteWLampsReordered(benchmark::State& state) {
    run_writer(state, 2, "QK-SD-4", 4);
}
void BM_SdWriteBitPlaneRgb(benchmark::State& state) {
    run_writer(state, 0, "QK-SD-8", 151);
}

// The yardstick alone: the frame file copied whole, flushed like the SD files are.
void BM_CopyFrameFile(benchmark::State& state) {
    for (auto _ : state) {
        copy_and_sync();
    }
    state.SetBytesProcessed(state.iterations() * kFrameFileBytes);
}

BENCHMARK(BM_CopyFrameFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdWriteRgb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdWriteWLampsReordered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdWriteBitPlaneRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
