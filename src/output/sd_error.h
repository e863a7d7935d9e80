// The one error type of the SD-card writer: bad inputs, unreadable frame
// files, output that cannot be written, and headers that fail their checks.
#pragma once

#include <string>

#include "layout/error.h"

namespace pixora {

class sd_error : public error {
  public:
    explicit sd_error(const std::string& what) : error(what) {}
};

}  // namespace pixora
