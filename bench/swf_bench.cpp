// Speed of the SWF player: loading, and rendering every frame of a
// 500-frame movie of 200 gradient-filled shapes at 256 x 256, in order and
// in a scattered order that exercises snapshots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../tests/swf/swf_writer.h"
#include "sources/swf/movie.h"
#include "sources/swf/swf_player.h"

namespace {

using namespace pixora::swf_test;

constexpr int shape_count = 200;
constexpr int frame_count = 500;

// Shape n: a 1000-twip square with a linear (even n) or radial (odd n)
// three-stop gradient.
bytes gradient_square(std::uint16_t id) {
    const std::uint8_t k = static_cast<std::uint8_t>(id * 37);
    shape_builder s;
    const auto f = s.add_fill(gradient(
        id % 2 == 0 ? 0x10 : 0x12, scale_translate(1000.0 / 32768, 1000.0 / 32768, 500, 500),
        {{0, {k, 0, 255}}, {128, {255, k, 0, 200}}, {255, {0, 255, k}}}, id % 3));
    s.rect(0, 0, 1000, 1000, f);
    return define_shape(id, s, 4, 1000, 1000);
}

// Every frame moves and turns every shape a little.
bytes benchmark_movie() {
    movie_builder m(256, 256);
    for (std::uint16_t id = 1; id <= shape_count; ++id) {
        m.add(gradient_square(id));
    }
    for (int f = 0; f < frame_count; ++f) {
        for (std::uint16_t id = 1; id <= shape_count; ++id) {
            const double a = 0.01 * f + id;
            place p;
            p.depth = id;
            p.move = f > 0;
            if (f == 0) {
                p.character = id;
            }
            p.matrix = mat{std::cos(a),
                           std::sin(a),
                           -std::sin(a),
                           std::cos(a),
                           static_cast<std::int32_t>((id * 97 + f * 7) % 5120),
                           static_cast<std::int32_t>((id * 61 + f * 3) % 5120)};
            m.add(place_object2(p));
        }
        m.frame();
    }
    return m.build('C');
}

const bytes& movie_data() {
    static const bytes data = benchmark_movie();
    return data;
}

void BM_SwfLoad(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pixora::movie::parse(movie_data()));
    }
}
BENCHMARK(BM_SwfLoad)->Unit(benchmark::kMillisecond);

void BM_SwfRenderEveryFrame(benchmark::State& state) {
    pixora::swf_player player;
    player.load_movie_data(movie_data());
    player.set_size(256, 256);
    for (auto _ : state) {
        for (int f = 0; f < frame_count; ++f) {
            player.goto_frame(f);
            benchmark::DoNotOptimize(player.render().constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * frame_count);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * frame_count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SwfRenderEveryFrame)->Unit(benchmark::kMillisecond);

// Going to frames in a scattered order: each costs a snapshot copy and at
// most one snapshot interval of replay, never a replay from frame 0.
void BM_SwfGotoScattered(benchmark::State& state) {
    pixora::swf_player player;
    player.load_movie_data(movie_data());
    player.goto_frame(frame_count - 1);  // snapshots along the way
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) {
        order.push_back((i * 7919) % frame_count);
    }
    for (auto _ : state) {
        for (int f : order) {
            player.goto_frame(f);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(order.size()));
}
BENCHMARK(BM_SwfGotoScattered)->Unit(benchmark::kMillisecond);

}  // namespace
