// Failures of the DXF import and export. The message is already in the
// interface language and names the file line at fault where there is one.
#pragma once

#include <stdexcept>

namespace pixora {

class dxf_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace pixora
