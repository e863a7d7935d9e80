// Failures of the video and screen-capture layers: a file that cannot be
// decoded, a device that cannot open, an encoder that is missing.
#pragma once

#include <stdexcept>
#include <string>

namespace pixora {

class video_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// FFmpeg's own text for one of its error codes ("Invalid data found when
// processing input"), so messages say what went wrong and not just a number.
std::string ff_error_text(int code);

}  // namespace pixora
