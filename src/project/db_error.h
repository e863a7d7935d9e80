#pragma once

#include <stdexcept>
#include <string>

namespace pixora {

// A database failure, carrying the database's own message.
class db_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace pixora
