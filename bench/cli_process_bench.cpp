// Whole processes side by side: pixora-cli writing the SD files of a show of
// 2000 frames on a 128 x 256 grid (8 controllers), deleting and multiplying
// its frames, each next to copying its frame file and syncing the copy (`cp`,
// then `sync FILE`). The two run in turn in every iteration, so that a shared
// machine's drift touches both alike; start-up, database opening and the
// closing syncs are inside the figures. ratio_to_copy is the command's time
// over the copy's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using words = std::vector<std::string>;

// Runs a program (found on PATH unless named with a folder), its output
// dropped; returns the seconds from its start to its exit. Throws when it fails.
double run_process(const words& command) {
    std::vector<char*> argv;
    for (const auto& w : command) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::string line;
        for (const auto& w : command) {
            line += w + " ";
        }
        throw std::runtime_error(line + "failed");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cli(words args) {
    args.insert(args.begin(), PIXORA_CLI);
    return run_process(args);
}

// A show made by pixora-cli itself: every cell wired on a controller model
// (QK-SD-8 writes bit planes, QK-SD-4 bytes), 2000 frames of a colour sweep.
struct show_project {
    explicit show_project(const std::string& model) {
        fs::create_directories(dir);
        const std::string per_port = model == "QK-SD-8" ? "512" : "1024";
        cli({"new", cc.string(), "--rows", "128", "--cols", "256", "--model", model, "--ic",
             "WS2811/2812", "--port-points", per_port});
        cli({"wire", cc.string(), "--pattern", "z-rows", "--corner", "lt", "--block",
             "0,0,127,255"});
        cli({"effect", cc.string(), "--levels", "256", "--slot", "1,2,3", "--move", "left",
             "--count", "2000"});
    }
    ~show_project() { fs::remove_all(dir); }
    show_project(const show_project&) = delete;
    show_project& operator=(const show_project&) = delete;

    // The yardstick, as two processes: `cp FRAMES COPY` and `sync COPY`.
    double copy_and_sync() const {
        const fs::path copy = dir / "copy.bin";
        return run_process({"cp", frames.string(), copy.string()}) +
               run_process({"sync", copy.string()});
    }

    fs::path dir =
        fs::temp_directory_path() /
        ("pixora-process-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
    fs::path cc = dir / "show" / "show.cc";
    fs::path frames = dir / "show" / "dat" / "data.bin";

  private:
    static inline int count_ = 0;
};

const show_project& project(const std::string& model) {
    static std::map<std::string, std::unique_ptr<show_project>> made;
    auto& p = made[model];
    if (!p) {
        p = std::make_unique<show_project>(model);
    }
    return *p;
}

// Times `command` beside the copy in every iteration; `after` (untimed) puts
// the project back for the next one.
void beside_copy(benchmark::State& state, const show_project& p, const words& command,
                 const words& after) {
    double commands = 0;
    double copies = 0;
    try {
        for (auto _ : state) {
            copies += p.copy_and_sync();
            const double taken = cli(command);
            commands += taken;
            state.SetIterationTime(taken);
            if (!after.empty()) {
                cli(after);
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["ratio_to_copy"] = commands / copies;
}

// Argument: 8 for QK-SD-8 (bit planes), 4 for QK-SD-4 (bytes).
void BM_ProcessSdOut(benchmark::State& state) {
    const auto& p = project("QK-SD-" + std::to_string(state.range(0)));
    beside_copy(state, p, {"sd-out", p.cc.string(), (p.dir / "card" / "show.bin").string()}, {});
}
BENCHMARK(BM_ProcessSdOut)
    ->ArgName("model")
    ->Arg(8)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Deletes the last quarter of the frames; undone after each iteration.
void BM_ProcessDeleteFrames(benchmark::State& state) {
    const auto& p = project("QK-SD-8");
    beside_copy(state, p, {"frames", p.cc.string(), "delete", "1501", "2000"},
                {"frames", p.cc.string(), "undo"});
}
BENCHMARK(BM_ProcessDeleteFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Doubles the first quarter of the frames; undone after each iteration.
void BM_ProcessMultiplyFrames(benchmark::State& state) {
    const auto& p = project("QK-SD-8");
    beside_copy(state, p, {"frames", p.cc.string(), "multiply", "1", "500", "1"},
                {"frames", p.cc.string(), "undo"});
}
BENCHMARK(BM_ProcessMultiplyFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
