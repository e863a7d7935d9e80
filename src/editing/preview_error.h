// A preview request the program cannot draw: a zoom, picture size or layer
// outside what the preview offers.
#pragma once

#include "layout/error.h"

namespace pixora {

class preview_error : public error {
  public:
    using error::error;
};

}  // namespace pixora
