// The exceptions the SWF reader and player throw for a file they cannot
// use: malformed, truncated, or beyond the limits in swf_limits.h. Their
// message names what was wrong so the user can act on it.
#pragma once

#include <string>

#include "layout/error.h"

namespace pixora {

class swf_error : public error {
  public:
    explicit swf_error(const std::string& what) : error(what) {}
};

// A limit of the whole movie (tags, edges, bitmap pixels) was passed: unlike
// a damaged element, which is skipped, this ends the reading of the movie.
class swf_limit_error : public swf_error {
  public:
    using swf_error::swf_error;
};

}  // namespace pixora
