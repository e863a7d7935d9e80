// The one error type of the SD-card writer: bad inputs, unreadable frame
// files, output that cannot be written, and headers that fail their checks.
#pragma once

#include <stdexcept>
#include <string>

namespace pixora {

class sd_error : public std::runtime_error {
  public:
    explicit sd_error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace pixora
