// Storing and opening a large project: one edit stored as a step (grid file,
// undo state, keys) on a 1000 x 1000 layout, and a read-only opening of a
// 2048 x 2048 project as `pixora-cli info` does it.
#include <benchmark/benchmark.h>

#include "editing/new_project.h"
#include "editing/wiring.h"
#include "project/catalog.h"
#include "support/delivered_files.h"

namespace {

using namespace pixora;

// A stored project of the given size with its first `wired_rows` rows wired.
std::filesystem::path stored_project(const test::delivered_files& files, int side, int wired_rows) {
    workspace ws;
    new_project_request r;
    r.rows = side;
    r.cols = side;
    r.model = "QK-SD-8";
    r.ic_text = "WS2811/2812";
    r.port_points = 1024;
    r.path = files / "big" / "big.cc";
    catalog cat(ws.settings());
    if (!confirm_new_project(ws, cat, r).ok) {
        return {};
    }
    wire_block(ws, {0, 0, wired_rows, side}, {walk_lines::rows, walk_shape::s},
               walk_corner::left_top);
    ws.insert_tcontroller_list();
    return ws.p_save_filename();
}

void BM_StoreEdit(benchmark::State& state) {
    const test::delivered_files files;
    const auto cc = stored_project(files, 1000, 1000);
    workspace ws;
    ws.open_p(cc);
    for (auto _ : state) {
        ws.insert_tcontroller_list();
    }
}
BENCHMARK(BM_StoreEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenForReading(benchmark::State& state) {
    const test::delivered_files files;
    const auto cc = stored_project(files, 2048, 100);
    for (auto _ : state) {
        workspace ws;
        ws.open_p(cc, project_access::reading);
        benchmark::DoNotOptimize(ws.TController().size());
    }
}
BENCHMARK(BM_OpenForReading)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
