// Failures of the frame file and its helpers. Messages name the file and what
// went wrong, so that the user can act on them.
#pragma once

#include <filesystem>
#include <string>

#include "layout/error.h"

namespace pixora {

class frame_error : public error {
  public:
    using error::error;
};

// Throws a frame_error for a failed system call on `file`, with the system's
// reason text for `err` (an errno value).
[[noreturn]] void throw_file_error(const std::string& action, const std::filesystem::path& file,
                                   int err);

}  // namespace pixora
