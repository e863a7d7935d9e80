// Failures of the video and screen-capture layers: a file that cannot be
// decoded, a device that cannot open, an encoder that is missing.
#pragma once

#include <string>

#include "layout/error.h"

namespace pixora {

class video_error : public error {
  public:
    using error::error;
};

// FFmpeg's own text for one of its error codes ("Invalid data found when
// processing input"), so messages say what went wrong and not just a number.
std::string ff_error_text(int code);

}  // namespace pixora
