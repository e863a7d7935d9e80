// `effect`, `import-show` and `text`: frame sources without their windows.
#include <unistd.h>
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli.h"
#include "editing/workspace.h"
#include "options.h"
#include "project_args.h"
#include "sources/capture_run.h"
#include "sources/colour_effect.h"
#include "sources/flash_capture.h"
#include "sources/show_import.h"
#include "sources/swf/movie.h"
#include "sources/text_source.h"
#include "sources/workspace_target.h"

namespace pixora::cli {

namespace {

// Takes exactly "#RRGGBB". Each pair is parsed in base 16 and must be consumed whole, so "#FF8000"
// gives 255, 128, 0.
argb parse_colour(const std::string& text, const std::string& what) {
    if (text.size() != 7 || text[0] != '#') {
        throw usage_error(what + " must be #RRGGBB, not '" + text + "'");
    }
    const auto hex = [&](std::size_t at) {
        const std::string part = text.substr(at, 2);
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 16);
        if (end != part.c_str() + 2) {
            throw usage_error(what + " must be #RRGGBB, not '" + text + "'");
        }
        return static_cast<std::uint8_t>(v);
    };
    return make_argb(hex(1), hex(3), hex(5));
}

// Fonts live in a QGuiApplication; a headless run draws off-screen.
std::unique_ptr<QGuiApplication> gui_for_fonts() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Only when the variable is unset. The folder is named per user id and restricted to its
    // owner.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        // Qt warns on every start without one; a private folder keeps it quiet.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("pixora-runtime-" + std::to_string(::getuid()));
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    // Static, because the application object refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "pixora-cli";
    static char* argv[] = {name, nullptr};
    // The caller keeps the returned pointer alive until all font work is done.
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int run_effect(const args& a) {
    const options o(a, {"--levels", "--slot", "--move", "--count", "--layer"},
                    {"--mix", "--reverse"});
    // Levels default to 32; the range 8 to 256 is only a first check, and set_level decides which
    // values are accepted.
    const auto levels = o.get_int("--levels", 8, 256).value_or(32);
    const auto count = o.get_int("--count", 1, 100000);
    const std::string move = o.get_choice("--move", {"left", "right", "up", "down"}, "");
    const auto slot_list = o.get("--slot");
    if (!count || move.empty() || !slot_list) {
        throw usage_error("--slot, --move and --count are required");
    }
    colour_effect effect;
    try {
        effect.set_level(static_cast<int>(levels));
    } catch (const std::exception&) {
        throw usage_error("--levels must be 8, 16, 32, 64, 128 or 256");
    }
    effect.set_mixed(o.has("--mix"));
    std::stringstream in(*slot_list);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Slots are given 1 to 7 and stored 0-based; --reverse applies to every slot in the list.
        effect.append_slot(static_cast<int>(parse_int(part, "--slot", 1, 7)) - 1,
                           o.has("--reverse"));
    }
    const move_direction dir = move == "left"    ? move_direction::left
                               : move == "right" ? move_direction::right
                               : move == "up"    ? move_direction::up
                                                 : move_direction::down;
    auto ws = open_project_arg(o, 0, "effect");
    // Order matters: the capture run is finished before exit_save, and the counters are printed
    // last.
    capture_run run(frame_target_for(*ws, layer_mode(o)));
    effect.press_moves(dir, ws->grid(), run, static_cast<int>(*count));
    run.finish();
    ws->exit_save();
    print_counters(*ws);
    return 0;
}

int run_import_show(const args& a) {
    const options o(a, {"--first", "--last", "--layer"}, {});
    auto ws = open_project_arg(o, 1, "import-show");
    auto app = gui_for_fonts();
    show_import show;
    show.open(o.positional()[1]);
    // --first and --last go to import_range as given, 1-based. --last defaults to the number of
    // pictures in the show.
    const int first = static_cast<int>(o.get_int("--first", 1, 1 << 30).value_or(1));
    const int last = static_cast<int>(o.get_int("--last", 1, 1 << 30).value_or(show.pictures()));
    const int stored = show.import_range(first, last, frame_target_for(*ws, layer_mode(o)));
    std::cout << stored << " frames imported\n";
    print_counters(*ws);
    return 0;
}

int run_text(const args& a) {
    const options o(
        a,
        {"--text", "--font", "--size", "--color", "--background", "--top", "--frames", "--layer"},
        {});
    const auto text = o.get("--text");
    const auto frames = o.get_int("--frames", 1, 100000);
    if (!text || !frames) {
        throw usage_error("--text and --frames are required");
    }
    auto ws = open_project_arg(o, 0, "text");
    auto app = gui_for_fonts();
    text_settings s;
    s.text = QString::fromStdString(*text);
    s.style.family = QString::fromStdString(o.get_or("--font", ""));
    s.style.size = static_cast<int>(o.get_int("--size", kMinTextSize, kMaxTextSize).value_or(15));
    s.font_colour = parse_colour(o.get_or("--color", "#FFFFFF"), "--color");
    s.background = parse_colour(o.get_or("--background", "#000000"), "--background");
    s.top = static_cast<int>(o.get_int("--top", kLowestTextTop, 100000).value_or(0));
    text_source source;
    // The source is sized by the grid's columns, then its rows.
    source.prepare(ws->grid().cols(), ws->grid().rows());
    source.set_left(source.grid_w());  // in from the right edge
    const int mode = layer_mode(o);
    source.start_capture(frame_target_for(*ws, mode));
    // Each tick captures one frame, so --frames is the number of ticks.
    for (long long k = 0; k < *frames; ++k) {
        source.tick(s, mode);
    }
    source.pause_capture();
    print_counters(*ws);
    return 0;
}

namespace {

// "movie" for the movie's own background, else RRGGBB (a leading # allowed).
rgba parse_background(const std::string& text, const swf_player& player) {
    // "movie" uses the movie's own background. Otherwise six hex digits, with or without #, so
    // "#FF8000" gives {255,128,0,255}, always fully opaque.
    if (text == "movie") {
        return player.movie_background();
    }
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw usage_error("--background must be movie or RRGGBB, not '" + text + "'");
    }
    const auto v = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
}

// What a damaged movie lost, on stderr: the picture is still written.
void tell_skipped(const swf_player& player) {
    // Reports only the count of damaged parts and the first of them.
    const auto& problems = player.current_movie()->problems();
    if (!problems.empty()) {
        std::cerr << "pixora-cli: " << problems.size() << " damaged part(s) of the movie skipped, "
                  << "first: " << problems.front() << "\n";
    }
}

}  // namespace

int run_render_swf(const args& a) {
    const options o(a, {"--frame", "--size", "--out", "--background"}, {});
    if (o.positional().size() != 1) {
        throw usage_error("expected one FILE.swf");
    }
    // Unlike preview, --frame here starts from 0 and goes to goto_frame unchanged.
    const auto frame = o.get_int("--frame", 0, 1 << 30);
    const auto out = o.get("--out");
    if (!frame || !out) {
        throw usage_error("--frame and --out are required");
    }
    auto app = gui_for_fonts();  // text fields may name system fonts
    swf_player player;
    player.load_movie(o.positional()[0]);
    player.set_background(parse_background(o.get_or("--background", "000000"), player));
    if (const auto size = o.get("--size")) {
        const auto comma = size->find(',');
        if (comma == std::string::npos) {
            throw usage_error("--size needs W,H");
        }
        player.set_size(static_cast<int>(parse_int(size->substr(0, comma), "--size", 1, 8192)),
                        static_cast<int>(parse_int(size->substr(comma + 1), "--size", 1, 8192)));
    } else {
        // Without --size, the movie's own stage size is used.
        const auto [w, h] = player.stage_pixels();
        player.set_size(w, h);
    }
    tell_skipped(player);
    player.goto_frame(static_cast<int>(*frame));
    // A failed PNG save becomes an error, so the path is echoed only when the file was written.
    if (!player.render().save(QString::fromStdString(*out), "PNG")) {
        throw std::runtime_error("cannot write " + *out);
    }
    std::cout << *out << "\n";
    return 0;
}

int run_import_swf(const args& a) {
    const options o(a, {"--layer", "--first", "--last"}, {});
    auto ws = open_project_arg(o, 1, "import-swf");
    auto app = gui_for_fonts();  // text fields may name system fonts
    swf_player player;
    player.load_movie(o.positional()[1]);
    // --first and --last are 1-based and are passed to capture_movie 0-based. By default they
    // cover frames 1 to total_frames.
    const int first = static_cast<int>(o.get_int("--first", 1, 1 << 30).value_or(1)) - 1;
    const int last =
        static_cast<int>(o.get_int("--last", 1, 1 << 30).value_or(player.total_frames())) - 1;
    const int stored = capture_movie(player, frame_target_for(*ws, layer_mode(o)), first, last);
    std::cout << stored << " frames imported\n";
    print_counters(*ws);
    return 0;
}

}  // namespace pixora::cli
