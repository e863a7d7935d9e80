// FSEQ export against a plain copy of the same frame file, and the live
// sender's achieved rate for 100 universes at 40 frames a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "output/fseq_writer.h"
#include "output/live_sender.h"
#include "synthetic_show.h"

namespace {

namespace fs = std::filesystem;
using namespace pixora;

// 8 ports x 2125 RGB pixels: 51000 channels, exactly 100 universes of 510.
constexpr int kPorts = 8;
constexpr int kSlots = 2125;
constexpr int kRows = 136;
constexpr int kCols = 125;
constexpr std::int64_t kFrames = 1000;  // 68 MB of frames

struct network_project {
    network_project() : controllers(bench::wired_in_reading_order(1, kPorts, kSlots, kCols)) {
        fs::create_directories(dir);
        bench::write_synthetic_frames(frame_file, kRows, kCols, kFrames);
    }
    ~network_project() { fs::remove_all(dir); }

    channel_map map() const {
        channel_layout l;
        l.ports = kPorts;
        l.slots = kSlots;
        return channel_map(controllers, l, {kRows, kCols});
    }

    fs::path dir = fs::temp_directory_path() / ("pixora-net-bench-" + std::to_string(::getpid()));
    fs::path frame_file = dir / "data.bin";
    controller_list controllers;
};

const network_project& project() {
    static const network_project p;
    return p;
}

void run_export(benchmark::State& state, fseq_compression compression) {
    const auto map = project().map();
    fseq_job job;
    job.map = &map;
    job.frame_file = project().frame_file;
    job.frame_count = kFrames;
    job.compression = compression;
    job.output_file = project().dir / "show.fseq";
    for (auto _ : state) {
        benchmark::DoNotOptimize(write_fseq(job));
    }
    state.SetBytesProcessed(state.iterations() * kFrames * kRows * kCols * 4);
}

void BM_FseqExportUncompressed(benchmark::State& state) {
    run_export(state, fseq_compression::none);
}
void BM_FseqExportZstd(benchmark::State& state) {
    run_export(state, fseq_compression::zstd);
}

// The yardstick: the same frame file copied whole and flushed.
void BM_FseqYardstickCopy(benchmark::State& state) {
    const fs::path target = project().dir / "copy.bin";
    for (auto _ : state) {
        fs::copy_file(project().frame_file, target, fs::copy_options::overwrite_existing);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * kFrames * kRows * kCols * 4);
}

// One second of live output (40 frames at 25 ms) to the loopback address,
// where no one listens: what counts is what the sender achieves. The packets
// include the blackout and the three stream-terminated packets per universe.
void BM_LiveSender100Universes40Fps(benchmark::State& state) {
    output_settings s;
    s.targets = {"127.0.0.1:45999"};
    live_stats last;
    double seconds = 0;
    for (auto _ : state) {
        live_sender sender(live_job{project().map(), s, project().frame_file, 0, 39, false, false,
                                    std::chrono::milliseconds(25), "Pixora", nullptr});
        const auto begin = std::chrono::steady_clock::now();
        sender.start();
        sender.wait();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        last = sender.stats();
        sender.stop();
    }
    state.counters["frames_per_s"] = static_cast<double>(last.frames_sent) / seconds;
    state.counters["frames_skipped"] = static_cast<double>(last.frames_dropped);
    state.counters["packets_per_s"] = static_cast<double>(last.packets.at(0)) / seconds;
}

BENCHMARK(BM_FseqYardstickCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FseqExportUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FseqExportZstd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveSender100Universes40Fps)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
