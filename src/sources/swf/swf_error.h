// The one exception the SWF reader and player throw for a file they cannot
// use: malformed, truncated, or beyond the limits in swf_limits.h. Its
// message names what was wrong so the user can act on it.
#pragma once

#include <stdexcept>
#include <string>

namespace pixora {

class swf_error : public std::runtime_error {
  public:
    explicit swf_error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace pixora
