#pragma once

#include <string>

#include "layout/error.h"

namespace pixora {

// A database failure, carrying the database's own message.
class db_error : public error {
  public:
    using error::error;
};

}  // namespace pixora
