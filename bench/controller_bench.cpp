// Filling and renumbering the controllers of a large layout.
#include <benchmark/benchmark.h>

#include "layout/renumber.h"

namespace {

using namespace pixora;

controller_list filled(int lamps, int ports, int slots) {
    controller_list list;
    // Each pass of the outer loop makes one controller and fills it until item refuses a lamp; the
    // break skips ++n, so the refused lamp is offered first to the next controller.
    for (int n = 0; n < lamps;) {
        auto c = std::make_unique<TController_Class>(ports, slots, slots);
        // Controllers are numbered from 1 in the order they are made.
        c->set_fill_cursor(static_cast<int>(list.size()) + 1, 0, 0);
        z_back_array_class rec;
        rec.has_cir = true;
        for (; n < lamps; ++n) {
            // Lamp n sits at (n / 1000, n % 1000); n = 250,001 gives (250, 1).
            rec.dot_true = {n / 1000, n % 1000};
            if (!c->item(rec)) {
                break;
            }
        }
        list.push_back(std::move(c));
    }
    return list;
}

void BM_FillControllers(benchmark::State& state) {
    const int lamps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled(lamps, 8, 1024));
    }
    state.SetItemsProcessed(state.iterations() * lamps);
}
BENCHMARK(BM_FillControllers)->Arg(250'000)->Unit(benchmark::kMillisecond);

void BM_Renumber(benchmark::State& state) {
    const int lamps = static_cast<int>(state.range(0));
    auto list = filled(lamps, 8, 1024);
    std::int64_t sum = 0;
    for (auto _ : state) {
        // Summing each record's pix keeps the renumbering's output in use, so the work is not
        // optimised away.
        renumber_controllers(list, [&](const z_back_array_class& r) { sum += r.t_array_num.pix; });
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * lamps);
}
BENCHMARK(BM_Renumber)->Arg(250'000)->Unit(benchmark::kMillisecond);

}  // namespace
