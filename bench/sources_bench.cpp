// The per-tick and per-press work of the text source and the colour-effect
// generator, and a show-file import, on large grids. A text tick must stay
// well inside its 30 ms timer; a move must feel instant on a key press.
// Files live in the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sources/colour_move.h"
#include "sources/show_import.h"
#include "sources/text_source.h"

namespace {

using namespace pixora;
namespace fs = std::filesystem;

// A project folder for the benchmarks, removed at exit.
struct bench_folder {
    fs::path path =
        fs::temp_directory_path() / ("pixora-sources-bench-" + std::to_string(getpid()));
    bench_folder() { fs::create_directories(path); }
    ~bench_folder() { fs::remove_all(path); }
};

const fs::path& folder() {
    static const bench_folder f;
    return f.path;
}

// Fonts need an application object; it lives until the process ends.
void ensure_app() {
    static int argc = 1;
    static char name[] = "pixora_bench";
    static char* argv[] = {name, nullptr};
    static std::optional<QGuiApplication> app;
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app.emplace(argc, argv);
    }
}

// One text tick without capturing: scroll, render, two-colour sampling.
void BM_TextTick(benchmark::State& state) {
    ensure_app();
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    text_source src;
    src.prepare(w, h);
    text_settings settings;
    settings.text = QString::fromUtf8("Pixora 灯光 Hello World");
    settings.style.size = 38;
    for (auto _ : state) {
        benchmark::DoNotOptimize(src.tick(settings, 0));
    }
}
BENCHMARK(BM_TextTick)->Args({512, 64})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

// One move press on a 1000 x 1000 grid, merged into a stored frame.
void BM_ColourMove(benchmark::State& state) {
    const int side = 1000;
    effect_canvas canvas{side, side, std::vector<color_list_class>(std::size_t(side) * side)};
    frame_counters counters;
    const frame_target target{
        .project_folder = folder(), .grid = frame_grid(side, side), .counters = &counters};
    for (auto _ : state) {
        counters = {0, 1, 0, 1};
        move_colours(canvas, {255, 0, 0, 0}, move_direction::left, target);
    }
}
BENCHMARK(BM_ColourMove)->Unit(benchmark::kMillisecond);

// Importing 64 pictures of 32 x 32 onto a 256 x 256 grid.
void BM_ShowImport(benchmark::State& state) {
    const fs::path file = folder() / "bench.qk";
    {
        std::vector<char> bytes = {0, 0, 0, 64, 0, 32, 0, 32, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 64 * 32 * 32 * 3; ++i) {
            bytes.push_back(char(i % 128));
        }
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    show_import import;
    import.open(file);
    frame_counters counters;
    const frame_target target{
        .project_folder = folder(), .grid = frame_grid(256, 256), .counters = &counters};
    for (auto _ : state) {
        counters = {};
        benchmark::DoNotOptimize(import.import_range(1, 64, target));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_ShowImport)->Unit(benchmark::kMillisecond);

}  // namespace
