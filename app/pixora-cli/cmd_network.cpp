// `export-fseq`, `stream` and `net-settings`: the show for other players and
// live on the controllers.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli.h"
#include "editing/workspace.h"
#include "frames/frame_paths.h"
#include "options.h"
#include "output/live_sender.h"
#include "output/output_for_workspace.h"
#include "project_args.h"

namespace pixora::cli {

namespace {

// A colour order's position in this list is the value stored as rgb_ord: RGB is 0 and BGR is 5.
const std::vector<std::string>& colour_orders() {
    static const std::vector<std::string> orders = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    return orders;
}

// --order overrides the project's colour order for this run only.
void apply_order(const options& o, workspace& ws) {
    // Acts only when --order is given, so the "RGB" default of get_choice is never used. The
    // change is made to the workspace in memory; the callers open the project read-only.
    if (const auto order = o.get("--order")) {
        const auto& orders = colour_orders();
        const std::string name = o.get_choice("--order", orders, "RGB");
        ws.params().rgb_ord =
            static_cast<int>(std::find(orders.begin(), orders.end(), name) - orders.begin());
    }
}

// Written only by the signal handler and polled by the stream loop; a volatile sig_atomic_t is the
// type a handler may safely assign.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int) {
    stop_signal = 1;
}

// Prints one "name value" line per setting, with targets and start universes joined into lists.
void print_settings(const output_settings& s) {
    std::vector<std::string> universes;
    for (const int u : s.start_universes) {
        universes.push_back(std::to_string(u));
    }
    std::cout << "protocol " << protocol_name(s.protocol) << "\n"
              << "multicast " << (s.multicast ? "on" : "off") << "\n"
              << "targets " << join_list(s.targets) << "\n"
              << "priority " << s.priority << "\n"
              << "universe-size " << s.universe_channels << "\n"
              << "universes " << join_list(universes) << "\n"
              << "step-ms " << s.step_ms << "\n";
}

}  // namespace

int run_export_fseq(const args& a) {
    const options o(a, {"--step-ms", "--compress", "--order", "--media"}, {"--sparse"});
    if (o.positional().size() != 2) {
        throw usage_error("expected PROJECT.cc OUT.fseq");
    }
    auto ws = open_project_file(o.positional()[0], "export-fseq", project_access::reading);
    apply_order(o, *ws);
    fseq_export_options opts;
    // --step-ms, when given, must be 1 to 255; otherwise the project's own output step is used.
    opts.step_ms =
        static_cast<int>(o.get_int("--step-ms", 1, 255).value_or(output_settings_for(*ws).step_ms));
    // zstd is the default; only "none" turns compression off.
    opts.compression = o.get_choice("--compress", {"none", "zstd"}, "zstd") == "none"
                           ? fseq_compression::none
                           : fseq_compression::zstd;
    opts.sparse = o.has("--sparse");
    opts.media_file = o.get_or("--media", "");
    // Progress on a terminal only: scripts read stdout and stderr lines.
    fseq_progress progress;
    // When stderr is not a terminal, progress is left unset.
    if (::isatty(STDERR_FILENO) == 1) {
        // The carriage return rewrites one line in place; a newline is added only once the last
        // frame is done.
        progress = [](std::int64_t done, std::int64_t total) {
            std::cerr << "\rframes " << done << " of " << total << (done == total ? "\n" : "")
                      << std::flush;
        };
    }
    const fseq_result r = export_fseq_for(*ws, o.positional()[1], opts, progress);
    std::cout << r.file.string() << ": " << r.frames << " frames of " << r.channels_per_frame
              << " channels, " << r.bytes << " bytes\n";
    return 0;
}

int run_stream(const args& a) {
    const options o(a, {"--protocol", "--to", "--fps", "--first", "--last", "--order"},
                    {"--loop", "--multicast"});
    if (o.positional().size() != 1) {
        throw usage_error("expected PROJECT.cc");
    }
    auto ws = open_project_file(o.positional()[0], "stream", project_access::reading);
    apply_order(o, *ws);
    output_settings s = output_settings_for(*ws);
    if (const auto p = o.get("--protocol")) {
        s.protocol = protocol_named(o.get_choice("--protocol", {"e131", "artnet"}, "e131"));
    }
    if (const auto to = o.get("--to")) {
        s.targets = split_list(*to);
    }
    // --multicast can only turn multicast on: a project that already has it keeps it.
    s.multicast = s.multicast || o.has("--multicast");
    const std::int64_t frames = ws->counters().z_TotalFrames;
    // Zero frames is refused before any sender is built, which also keeps the --first and --last
    // ranges non-empty.
    if (frames < 1) {
        throw std::runtime_error("the project has no frames to play");
    }
    // A value of 0 means --fps was not given, and the project's step_ms sets the interval instead.
    // For example, --fps 40 gives 25000 microseconds between frames, and with no --fps a step_ms
    // of 50 gives 50000.
    const long long fps = o.get_int("--fps", 1, 1000).value_or(0);
    // --first and --last are 1-based and are passed 0-based; by default they cover the whole show,
    // from 0 to frames - 1.
    live_sender sender(
        live_job{channel_map_for(*ws, s), s, frame_file_path(ws->p_savepath()),
                 o.get_int("--first", 1, frames).value_or(1) - 1,
                 o.get_int("--last", 1, frames).value_or(frames) - 1, o.has("--loop"), false,
                 fps > 0 ? std::chrono::microseconds(1000000 / fps)
                         : std::chrono::microseconds(std::chrono::milliseconds(s.step_ms)),
                 "Pixora", nullptr});
    // The handlers are installed just before sending starts, so Ctrl-C or SIGTERM ends the wait
    // loop, the sender is stopped and the stats are still printed.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    sender.start();
    // Polls every 20 ms until a stop signal arrives or the sender reports it is no longer running.
    while (stop_signal == 0 && sender.stats().running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sender.stop();
    const live_stats st = sender.stats();
    std::cout << "frames sent " << st.frames_sent << ", skipped " << st.frames_dropped << "\n";
    for (std::size_t j = 0; j < st.packets.size(); ++j) {
        std::cout << "controller " << j + 1 << ": " << st.packets[j] << " packets\n";
    }
    // A sender error is raised only after the counts are printed, so partial results are shown
    // even when the run fails.
    if (!st.error.empty()) {
        throw std::runtime_error(st.error);
    }
    return 0;
}

int run_net_settings(const args& a) {
    const options o(a,
                    {"--protocol", "--to", "--universes", "--universe-size", "--priority",
                     "--multicast", "--step-ms"},
                    {});
    if (o.positional().size() != 1) {
        throw usage_error("expected PROJECT.cc");
    }
    // Any argument besides the project counts as a change, so the project is opened for writing
    // and the settings are stored. With the project path alone it is read-only and only prints.
    const bool changes = a.size() > 1;
    auto ws = open_project_file(o.positional()[0], "net-settings",
                                changes ? project_access::writing : project_access::reading);
    output_settings s = output_settings_for(*ws);
    if (o.get("--protocol")) {
        s.protocol = protocol_named(o.get_choice("--protocol", {"e131", "artnet"}, "e131"));
    }
    if (const auto to = o.get("--to")) {
        s.targets = split_list(*to);
    }
    if (const auto u = o.get("--universes")) {
        s.start_universes = parse_number_list(*u, kMaxUniverse, "--universes");
    }
    // Each numeric option falls back to the current value, so options that are left out keep what
    // the project had.
    s.universe_channels = static_cast<int>(
        o.get_int("--universe-size", 1, kMaxUniverseChannels).value_or(s.universe_channels));
    s.priority = static_cast<int>(o.get_int("--priority", 0, 200).value_or(s.priority));
    s.step_ms = static_cast<int>(o.get_int("--step-ms", 1, 255).value_or(s.step_ms));
    if (o.get("--multicast")) {
        s.multicast = o.get_choice("--multicast", {"on", "off"}, "off") == "on";
    }
    if (changes) {
        channel_map_for(*ws, s);  // refuses overlapping universes before anything is stored
        store_output_settings(ws->project_db(), s);
    }
    // Prints the resulting settings in both modes, whether or not they were stored.
    print_settings(s);
    return 0;
}

}  // namespace pixora::cli
