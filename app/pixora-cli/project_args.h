// What the commands that store frames share: the project argument, the
// channel layer option and the counters line they print.
#pragma once

#include <cstddef>
#include <memory>

#include "editing/workspace.h"
#include "options.h"

namespace pixora::cli {

// Opens a project; what the opening found wrong with the frames and mended
// is told on stderr.
std::unique_ptr<workspace> open_project_file(const std::string& file);

// Opens the first positional argument as a project; `extra` more positionals
// are expected after it.
std::unique_ptr<workspace> open_project_arg(const options& o, std::size_t extra);

// The channel mode of --layer rgb|w|y (rgb by default).
int layer_mode(const options& o);

// "frames: rgb N, w N, y N, total N".
void print_counters(workspace& ws);

}  // namespace pixora::cli
