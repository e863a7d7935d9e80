// Failures of the DXF import and export. The message is already in the
// interface language and names the file line at fault where there is one.
#pragma once

#include "layout/error.h"

namespace pixora {

class dxf_error : public error {
  public:
    using error::error;
};

}  // namespace pixora
