/*
 * Opens the project named on a command line into a workspace, and turns the shared --layer option
 * and the frame counters into the forms the commands use.
 */
#include "project_args.h"

#include <iostream>

#include "cli.h"

namespace pixora::cli {

std::unique_ptr<workspace> open_project_file(const std::string& file, const std::string& command,
                                             project_access access) {
    auto ws = std::make_unique<workspace>();
    ws->set_program("pixora-cli " + command);
    ws->open_p(file, access);
    // Problems found in the frame file on opening are only reported on stderr, not thrown. An
    // empty message means none was found, and the project is returned either way.
    const std::string found =
        frames_check_message(ws->frames_on_open(), ws->counters(), language::en);
    if (!found.empty()) {
        std::cerr << found << "\n";
    }
    return ws;
}

std::unique_ptr<workspace> open_project_arg(const options& o, std::size_t extra,
                                            const std::string& command) {
    // The project must come first and the count must be exact; with extra 1, for example, exactly
    // two positional words are required.
    if (o.positional().size() != 1 + extra) {
        throw usage_error(extra == 0 ? "expected one PROJECT.cc" : "expected PROJECT.cc FILE");
    }
    return open_project_file(o.positional()[0], command, project_access::writing);
}

int layer_mode(const options& o) {
    const std::string l = o.get_choice("--layer", {"rgb", "w", "y"}, "rgb");
    // rgb gives 0, w gives 1 and y gives 2; without --layer the mode is 0.
    return l == "rgb" ? 0 : l == "w" ? 1 : 2;
}

void print_counters(workspace& ws) {
    const auto& c = ws.counters();
    std::cout << "frames: rgb " << c.rgb_TotalFrames << ", w " << c.w_TotalFrames << ", y "
              << c.y_TotalFrames << ", total " << c.z_TotalFrames << "\n";
}

}  // namespace pixora::cli
