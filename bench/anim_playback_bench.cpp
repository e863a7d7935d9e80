// One playback step of the animation page on a 1000 x 1000 lamp grid, as the
// 25 ms timer runs it: the frame read onto the lamps and drawn, the slider
// moved on with the timeline redrawn, and the page painted. Needs the widget
// library: built when pixora_bench links pixora_ui and defines
// PIXORA_BENCH_UI.
#ifdef PIXORA_BENCH_UI

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QToolButton>
#include <memory>

#include "editing/workspace.h"
#include "frames/frame_pattern.h"
#include "project/project_database.h"
#include "support/temp_dir.h"
#include "ui/animation/animation_page.h"

namespace {

using namespace pixora;

constexpr int kSide = 1000;
constexpr int kFrames = 4;

QApplication& bench_app() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pixora_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);  // lives until exit
    return *app;
}

// A project folder holding kFrames frames of a 1000 x 1000 grid.
struct big_project {
    test::temp_dir folder;
    workspace ws;

    big_project() {
        ws.set_design_surface(1024, 768);
        ws.build_grid(kSide, kSide);
        // A copy of the template beside the benchmark stands for the project database.
        project_database::copy_template_to(folder.path() / "bench.cc");
        const auto cc = folder.path() / "bench.cc";
        ws.bind_new_project(folder.path(), cc, project_lock::take(cc, "bench", language::en));
        test::write_frames(folder.path(), frame_grid(kSide, kSide), kFrames);
        ws.counters() = {kFrames, kFrames, 0, kFrames};
    }
};

// Args: preview zoom.
void BM_anim_playback_step(benchmark::State& state) {
    bench_app();
    big_project p;
    ui::animation_page page(p.ws, nullptr);
    page.resize(1100, 700);
    page.show();
    QCoreApplication::processEvents();
    page.preview()->core().zoom_to(int(state.range(0)));
    page.timeline()->play_button()->click();
    for (auto _ : state) {
        const auto next = page.preview()->tick();
        page.timeline()->set_slider_value(next.value_or(0));
        page.repaint();
    }
    page.stop_playback();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_anim_playback_step)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // PIXORA_BENCH_UI
