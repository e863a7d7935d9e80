// Importing a large DXF drawing: 100,000 lamps in chains of 1,000, with the
// lines stored in shuffled order so the walk's file-order choice matters.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cad/dxf_class.h"
#include "cad/dxf_import.h"
#include "editing/workspace.h"

namespace {

using namespace pixora;
namespace fs = std::filesystem;

constexpr int kChainLength = 1000;

// Each DXF group is its code right-aligned in a field of three characters, then its value, each on
// its own CRLF-ended line; code 8 with value "0" gives "  8\r\n0\r\n".
std::string pair(int code, const std::string& value) {
    std::string c = std::to_string(code);
    return std::string(3 - c.size(), ' ') + c + "\r\n" + value + "\r\n";
}

// A lamp is a circle of radius 0.5 on layer "0", centred on (x, y) with z 0.
std::string circle(int x, int y) {
    return pair(0, "CIRCLE") + pair(8, "0") + pair(10, std::to_string(x)) +
           pair(20, std::to_string(y)) + pair(30, "0.0") + pair(40, "0.5");
}

// A wire segment from (x1, y1) to (x2, y2) on layer "0", both ends at z 0.
std::string line(int x1, int y1, int x2, int y2) {
    return pair(0, "LINE") + pair(8, "0") + pair(10, std::to_string(x1)) +
           pair(20, std::to_string(y1)) + pair(30, "0.0") + pair(11, std::to_string(x2)) +
           pair(21, std::to_string(y2)) + pair(31, "0.0");
}

// One chain per row, labelled p1, p2, ... left of its first lamp.
fs::path write_drawing(int lamps) {
    // Integer division drops any remainder, so 100,000 lamps give 100 rows of 1,000 and a count
    // below 1,000 gives no chains.
    const int chains = lamps / kChainLength;
    std::string text = pair(0, "SECTION") + pair(2, "ENTITIES");
    std::vector<std::string> lines;
    for (int r = 0; r < chains; ++r) {
        for (int i = 1; i <= kChainLength; ++i) {
            text += circle(i, r);
            // Lamp i sits at x = i and its segment runs from i - 1, so each row's first segment
            // starts at x = 0, where the row's label stands and no lamp does.
            lines.push_back(line(i - 1, r, i, r));
        }
    }
    // The fixed seed gives the same shuffled order on every run, so timings stay comparable.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    for (const auto& l : lines) {
        text += l;
    }
    for (int r = 0; r < chains; ++r) {
        text += pair(0, "TEXT") + pair(8, "0") + pair(10, "0") + pair(20, std::to_string(r)) +
                pair(30, "0.0") + pair(40, "1.0") + pair(1, "p" + std::to_string(r + 1));
    }
    text += pair(0, "ENDSEC") + pair(0, "EOF");
    // The process id in the name keeps concurrent runs from writing the same file.
    const fs::path file =
        fs::temp_directory_path() / ("pixora-bench-" + std::to_string(::getpid()) + ".dxf");
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

project_params eight_ports() {
    project_params z;
    z.port_n = 8;
    z.slots_per_port = 1024;
    z.port_nmax = 1024;
    return z;
}

// Reading and converting: everything that happens before the layout changes.
void BM_DxfReadAndConvert(benchmark::State& state) {
    const fs::path file = write_drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DXF_Class dxf;
        dxf.read_file(file);
        // DoNotOptimize keeps the conversion result alive so the parse cannot be optimised away.
        benchmark::DoNotOptimize(dxf.parse_dxf(eight_ports()));
    }
    fs::remove(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfReadAndConvert)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The whole import into a workspace (no project bound, so nothing is stored).
void BM_DxfImport(benchmark::State& state) {
    const fs::path file = write_drawing(static_cast<int>(state.range(0)));
    workspace ws;
    for (auto _ : state) {
        // The parameters are set again before every import, so each iteration starts from the same
        // values.
        ws.params() = eight_ports();
        benchmark::DoNotOptimize(opendxf(ws, file));
    }
    fs::remove(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfImport)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
