// What the commands on a project share: opening it for writing or for
// reading, the channel layer option and the counters line they print.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "editing/workspace.h"
#include "options.h"

namespace pixora::cli {

// Opens `file` for `command` ("wire", "info", ...). A writer holds the
// project, so a second writer is refused with the holder's name; a reader
// changes nothing. What a writer's opening found wrong with the frames and
// mended is told on stderr.
std::unique_ptr<workspace> open_project_file(const std::string& file, const std::string& command,
                                             project_access access);

// Opens the first positional argument as a project for writing; `extra`
// more positionals are expected after it.
std::unique_ptr<workspace> open_project_arg(const options& o, std::size_t extra,
                                            const std::string& command);

// The channel mode of --layer rgb|w|y (rgb by default).
int layer_mode(const options& o);

// "frames: rgb N, w N, y N, total N".
void print_counters(workspace& ws);

}  // namespace pixora::cli
