// Decoding a 10 s 1080p H.264 clip and scaling every picture to a 256 x 128
// lamp grid, as the video source's capture does. The clip is made once with
// the ffmpeg tool and kept beside the benchmark for later runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sources/video/video_decoder.h"

namespace {

using namespace pixora;

std::filesystem::path clip_1080p() {
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto clip = dir / "video_bench_1080p_h264.mp4";
    if (!std::filesystem::exists(clip)) {
        const std::string cmd =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1920x1080:r=25:d=10 "
            "-c:v libx264 -preset veryfast -pix_fmt yuv420p '" +
            clip.string() + ".tmp.mp4' && mv '" + clip.string() + ".tmp.mp4' '" + clip.string() +
            "'";
        if (std::system(cmd.c_str()) != 0) {
            return {};
        }
    }
    return clip;
}

void BM_DecodeAndScale1080pTo256x128(benchmark::State& state) {
    const auto clip = clip_1080p();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the 1080p test clip");
        return;
    }
    std::int64_t pictures = 0;
    for (auto _ : state) {
        video_decoder d(clip, 256, 128);
        while (d.next_picture()) {
            benchmark::DoNotOptimize(d.picture().row(0)[0]);
            ++pictures;
        }
    }
    state.SetItemsProcessed(pictures);
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
// Decoding runs on FFmpeg's own threads, so only wall time says anything.
BENCHMARK(BM_DecodeAndScale1080pTo256x128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
