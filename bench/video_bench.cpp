// The video source on a 60 s 1080p H.264 clip: decoding and scaling every
// picture to a 256 x 128 lamp grid, and the whole capture that also stores
// each picture as a frame. Compare with
//   ffmpeg -i CLIP -s 256x128 -pix_fmt bgra -f null -
// on the same machine. The clip is made once with the ffmpeg tool and kept
// beside the benchmark for later runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sources/video/video_decoder.h"
#include "sources/video_capture.h"
#include "support/temp_dir.h"

namespace {

using namespace pixora;

constexpr int kGridW = 256;
constexpr int kGridH = 128;

std::filesystem::path clip_1080p() {
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto clip = dir / "video_bench_1080p_60s_h264.mp4";
    if (!std::filesystem::exists(clip)) {
        const std::string cmd =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1920x1080:r=25:d=60 "
            "-c:v libx264 -preset veryfast -pix_fmt yuv420p '" +
            clip.string() + ".tmp.mp4' && mv '" + clip.string() + ".tmp.mp4' '" + clip.string() +
            "'";
        if (std::system(cmd.c_str()) != 0) {
            return {};
        }
    }
    return clip;
}

void report(benchmark::State& state, std::int64_t pictures) {
    state.SetItemsProcessed(pictures);
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

void BM_DecodeAndScale1080pTo256x128(benchmark::State& state) {
    const auto clip = clip_1080p();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the 1080p test clip");
        return;
    }
    std::int64_t pictures = 0;
    for (auto _ : state) {
        video_decoder d(clip, kGridW, kGridH);
        while (d.next_picture()) {
            benchmark::DoNotOptimize(d.picture().row(0)[0]);
            ++pictures;
        }
    }
    report(state, pictures);
}

void BM_CaptureVideo1080pOnto256x128(benchmark::State& state) {
    const auto clip = clip_1080p();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the 1080p test clip");
        return;
    }
    test::temp_dir project;
    frame_counters counters;
    const frame_target target{.project_folder = project.path(),
                              .grid = frame_grid{kGridH, kGridW},
                              .counters = &counters};
    std::int64_t pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(project / "dat");
        counters = {};
        video_player player(kGridW, kGridH);
        player.load(clip);
        state.ResumeTiming();
        pictures += capture_video(player, target);
    }
    report(state, pictures);
}

// Decoding runs on FFmpeg's own threads, so only wall time says anything.
BENCHMARK(BM_DecodeAndScale1080pTo256x128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_CaptureVideo1080pOnto256x128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
