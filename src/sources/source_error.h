// The one exception the text, colour-effect and show-file sources throw for
// input they cannot use (a malformed colour file, a damaged show file, a
// grid that does not match the project). The message says what was wrong.
#pragma once

#include <string>

#include "layout/error.h"

namespace pixora {

class source_error : public error {
  public:
    using error::error;
};

}  // namespace pixora
