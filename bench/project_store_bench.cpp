// Storing and opening a large project: edits stored as a step (grid file,
// undo state, keys) on a 1000 x 1000 layout, with the bytes each writes, and
// a read-only opening of a 2048 x 2048 project as `pixora-cli info` does it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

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

// Bytes this process has handed to write calls so far (the kernel's count,
// so SQLite's writes are in it too).
double bytes_written() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    return 0;
}

// Timed: an edit of `cells_per_edit` lamps in the unwired half of the layout
// and the step that stores it with its undo state.
void edit_and_store(benchmark::State& state, int cells_per_edit) {
    const test::delivered_files files;
    const auto cc = stored_project(files, 1000, 500);
    workspace ws;
    ws.open_p(cc);
    const double start = bytes_written();
    std::int64_t next = 500 * 1000;
    for (auto _ : state) {
        if (next + cells_per_edit > 1000 * 1000) {
            state.SkipWithError("the layout is full");
            break;
        }
        const std::int64_t row = next / 1000;
        const std::int64_t col = next % 1000;
        wire_block(ws, {row, col, row + 1, col + cells_per_edit}, {walk_lines::rows, walk_shape::s},
                   walk_corner::left_top);
        ws.insert_tcontroller_list();
        next += cells_per_edit;
    }
    state.counters["bytes_written_per_edit"] =
        benchmark::Counter((bytes_written() - start) / static_cast<double>(state.iterations()));
}

void BM_EditThousandCells(benchmark::State& state) {
    edit_and_store(state, 1000);
}
BENCHMARK(BM_EditThousandCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// Every cell's record changed and stored: as large as an edit gets.
void BM_EditWholeLayout(benchmark::State& state) {
    const test::delivered_files files;
    const auto cc = stored_project(files, 1000, 1000);
    workspace ws;
    ws.open_p(cc);
    const double start = bytes_written();
    auto& grid = ws.grid();
    for (auto _ : state) {
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) {
                ++grid.cell(r, c).cir_count;
            }
        }
        ws.insert_tcontroller_list();
    }
    state.counters["bytes_written_per_edit"] =
        benchmark::Counter((bytes_written() - start) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditWholeLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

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
