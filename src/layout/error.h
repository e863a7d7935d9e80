// The base of every error a user can cause (a damaged file, a full disk, a
// project held by another program). The window shows these as messages and
// anything else as an internal fault; the command line prints them on one line.
#pragma once

#include <stdexcept>

namespace pixora {

class error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace pixora
