// `frames` and `preview`: the animation page's frame dialogs and its preview,
// for scripts.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli.h"
#include "editing/animation_frames.h"
#include "editing/animation_snapshot.h"
#include "editing/workspace.h"
#include "frames/preview_png.h"
#include "options.h"
#include "project_args.h"

namespace pixora::cli {

namespace {

// Prints the four frame counters first, then, only when a frame file exists, its byte size, how
// many frames it stores and their size, and the undo line. Without a frame file it stops after
// "frame file: none" and shows no undo line. The undo caption is always in English, whatever
// --lang says, and reads "none" when frame_undo_for yields nothing.
void print_summary(workspace& ws) {
    const frame_file_summary s = summarize_frames(ws);
    const frame_counters& c = s.counters;
    std::cout << "frames: rgb " << c.rgb_TotalFrames << ", w " << c.w_TotalFrames << ", y "
              << c.y_TotalFrames << ", total " << c.z_TotalFrames << "\n";
    if (!s.has_file) {
        std::cout << "frame file: none\n";
        return;
    }
    std::cout << "frame file: " << s.file_bytes << " bytes, " << s.stored_frames() << " frames of "
              << s.frame_bytes << " bytes\n";
    const auto undo = frame_undo_for(ws);
    std::cout << "undo: " << (undo ? frame_undo_caption(*undo, language::en) : "none") << "\n";
}

// The outcome of a delete or multiply: the message the dialog shows and the
// new total. The edit stored its frames and counters itself.
int finish_edit(workspace& ws, frame_edit_status st, const std::string& done, language lang) {
    // Only no_frame_file counts as a failure: it goes to stderr with exit status 1. Every other
    // status is treated as success and prints the message and the new total.
    if (st == frame_edit_status::no_frame_file) {
        std::cerr << "pixora-cli frames: " << no_frames_message(lang) << "\n";
        return 1;
    }
    // Delete passes an empty message, so it prints only the total label; multiply prints its done
    // message first.
    if (!done.empty()) {
        std::cout << done << "\n";
    }
    std::cout << total_frames_label(ws.counters().z_TotalFrames) << "\n";
    return 0;
}

// Parses positional p[i] as an integer from 1 to hi. The caller must already have checked that p
// has more than i entries; run_frames does this with its exact-count test.
long long number(const std::vector<std::string>& p, std::size_t i, const char* what, long long hi) {
    return parse_int(p[i], what, 1, hi);
}

}  // namespace

int run_frames(const args& a) {
    const options o(a, {"--lang"}, {});
    const auto& p = o.positional();
    const std::string action = p.size() >= 2 ? p[1] : "";
    // The expected positional count includes PROJECT and the action: info and undo need 2, delete
    // needs 4 (FIRST LAST) and multiply needs 5 (FIRST LAST COUNT). An unknown action also gets 5
    // here but is rejected by the name test below.
    const std::size_t want = action == "info" || action == "undo" ? 2 : action == "delete" ? 4 : 5;
    if ((action != "info" && action != "delete" && action != "multiply" && action != "undo") ||
        p.size() != want) {
        throw usage_error(
            "expected PROJECT.cc info | delete FIRST LAST | multiply FIRST LAST COUNT | undo");
    }
    // Defaults to cn; the language affects only the messages printed.
    const language lang = language_from_code(o.get_choice("--lang", {"cn", "en"}, "cn"));
    if (action == "delete") {
        // Delete bounds are fixed maxima, so bad numbers are rejected before the project is opened
        // for writing. Multiply's bounds depend on the project's frame total, so it has to open
        // the project first.
        const long long first = number(p, 2, "FIRST", kDeleteStartMax);
        const long long last = number(p, 3, "LAST", kDeleteEndMax);
        auto ws = open_project_file(p[0], "frames delete", project_access::writing);
        silent_frames_view view;
        return finish_edit(*ws, delete_frame_range(*ws, first, last, view), "", lang);
    }
    // "info" only reads; "multiply" and "undo" hold the project.
    auto ws =
        open_project_file(p[0], "frames " + action,
                          action == "info" ? project_access::reading : project_access::writing);
    if (action == "info") {
        print_summary(*ws);
        return 0;
    }
    if (action == "undo") {
        silent_frames_view view;
        if (!undo_frame_range_edit(*ws, view)) {
            std::cerr << "pixora-cli frames: " << nothing_to_undo_message(lang) << "\n";
            return 1;
        }
        std::cout << total_frames_label(ws->counters().z_TotalFrames) << "\n";
        return 0;
    }
    // Multiply checks for a frame file before it reads the total, and reports a missing file
    // through finish_edit, which gives exit status 1.
    if (!summarize_frames(*ws).has_file) {
        return finish_edit(*ws, frame_edit_status::no_frame_file, "", lang);
    }
    // FIRST and LAST are bounded by the current total: with 120 frames, FIRST 121 is rejected,
    // while COUNT has its own fixed maximum.
    const long long total = ws->counters().z_TotalFrames;
    if (total < 1) {
        throw std::runtime_error("the project counts no frames to multiply");
    }
    const long long first = number(p, 2, "FIRST", total);
    const long long last = number(p, 3, "LAST", total);
    const long long count = number(p, 4, "COUNT", kMultiplyCountMax);
    silent_frames_view view;
    const frame_edit_status st = multiply_frame_range(*ws, first, last, count, view);
    return finish_edit(*ws, st, multiply_done_message(lang), lang);
}

// --frame is 1-based on the command line and becomes a 0-based index before rendering; --zoom,
// --layer and --size are optional.
int run_preview(const args& a) {
    const options o(a, {"--frame", "--out", "--zoom", "--size", "--layer"}, {"--playing"});
    if (o.positional().size() != 1) {
        throw usage_error("expected one PROJECT.cc");
    }
    const auto out = o.get("--out");
    if (!out || !o.get("--frame")) {
        throw usage_error("--frame K and --out FILE.png are required");
    }
    preview_snapshot_request r;
    // Zoom must be 0 to 11 when given and is 1 when absent.
    r.zoom = static_cast<int>(o.get_int("--zoom", 0, 11).value_or(1));
    r.playing = o.has("--playing");
    if (o.get("--layer")) {
        r.layer = layer_mode(o);
    }
    // W,H is split at the first comma, so "64,32" gives width 64 and height 32. Each side must be
    // from 1 to kMaxSnapshotSide.
    if (const auto size = o.get("--size")) {
        const auto comma = size->find(',');
        if (comma == std::string::npos) {
            throw usage_error("--size takes W,H");
        }
        r.width =
            static_cast<int>(parse_int(size->substr(0, comma), "--size W", 1, kMaxSnapshotSide));
        r.height =
            static_cast<int>(parse_int(size->substr(comma + 1), "--size H", 1, kMaxSnapshotSide));
    }
    auto ws = open_project_file(o.positional()[0], "preview", project_access::reading);
    // The max with 1 keeps the range valid when the project counts zero frames: --frame 1 is then
    // accepted, instead of the empty range 1..0.
    const long long total = std::max<long long>(ws->counters().z_TotalFrames, 1);
    // --frame was required above, so the dereference holds; --frame 1 becomes index 0.
    r.frame = *o.get_int("--frame", 1, total) - 1;
    write_png_file(*out, render_preview_snapshot(*ws, r).view());
    std::cout << *out << "\n";
    return 0;
}

}  // namespace pixora::cli
