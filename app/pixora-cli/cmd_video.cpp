// `import-video`: the video source's "采集" without its window.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli.h"
#include "editing/workspace.h"
#include "options.h"
#include "project_args.h"
#include "sources/video/video_timeline.h"
#include "sources/video_capture.h"
#include "sources/workspace_target.h"

extern "C" {
#include <libavutil/log.h>
}

namespace pixora::cli {

namespace {

// Longer than any video a controller could hold; keeps the microseconds in range.
constexpr double kMaxSeconds = 1e7;

double parse_seconds(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(s) || s < 0 ||
        s > kMaxSeconds) {
        throw usage_error(what + " must be a number of seconds from 0, not '" + text + "'");
    }
    return s;
}

// The slider position a user would set for a time, as the window maps times.
int position_at(const video_player& player, double seconds) {
    return slider_position_of(round_half_even(seconds * 1e6), player.duration_us(),
                              player.scale().maximum);
}

// Places the marks as the window's "开始" and "结束" would at those times.
void set_marks(video_player& player, const options& o) {
    const auto start = o.get("--start");
    const auto end = o.get("--end");
    if (!start && !end) {
        return;
    }
    if (!player.slider_enabled()) {
        throw usage_error("--start and --end need a video of known duration");
    }
    if (start) {
        player.slider_moved(position_at(player, parse_seconds(*start, "--start")));
        player.mark_start();
    }
    if (end) {
        player.slider_moved(position_at(player, parse_seconds(*end, "--end")));
        if (!player.mark_end()) {
            throw usage_error(std::string("--end lies before --start (") + kEndBeforeStartMessage +
                              ")");
        }
    }
}

// "captured N/M pictures" on stderr ("captured N pictures" when the file
// does not tell how many to expect), redrawn at most a few times a second.
class progress_line {
  public:
    void operator()(int done, int expected) {
        const auto now = std::chrono::steady_clock::now();
        if (done > 1 && now - last_ < std::chrono::milliseconds(200)) {
            done_ = done;
            expected_ = expected;
            return;
        }
        last_ = now;
        print(done, expected);
    }
    void finish() {
        if (done_ > 0) {
            print(done_, expected_);
            std::cerr << "\n";
        }
    }

  private:
    void print(int done, int expected) {
        done_ = done;
        expected_ = expected;
        std::cerr << "\rcaptured " << done;
        if (expected > 0) {
            std::cerr << "/" << expected;
        }
        std::cerr << " pictures" << std::flush;
    }
    std::chrono::steady_clock::time_point last_{};
    int done_ = 0;
    int expected_ = 0;
};

}  // namespace

int run_import_video(const args& a) {
    const options o(a, {"--start", "--end", "--layer"}, {});
    const int mode = layer_mode(o);
    auto ws = open_project_arg(o, 1, "import-video");
    // FFmpeg's own chatter would break the one-line error; its text for a
    // failure reaches the user through the exception.
    av_log_set_level(AV_LOG_FATAL);
    video_player player(ws->grid().cols(), ws->grid().rows(), ws->ui_language());
    player.load(o.positional()[1]);
    set_marks(player, o);
    progress_line progress;
    const int stored = capture_video(player, frame_target_for(*ws, mode),
                                     [&](int done, int expected) { progress(done, expected); });
    progress.finish();
    std::cout << stored << " frames imported\n";
    print_counters(*ws);
    return 0;
}

}  // namespace pixora::cli
