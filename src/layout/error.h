// The base of every error a user can cause (a damaged file, a full disk, a
// project held by another program). The window shows these as messages and
// anything else as an internal fault; the command line prints them on one line.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace pixora {

// One message in the three interface languages (Simplified Chinese, English,
// Traditional Chinese), for an error the window shows in the user's language.
struct error_texts {
    std::string cn;
    std::string en;
    std::string big;
};

class error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // what() gives the English text; texts() all three.
    explicit error(error_texts texts)
        : std::runtime_error(texts.en),
          texts_(std::make_shared<const error_texts>(std::move(texts))) {}

    // The message in every interface language, or nullptr when the error was
    // raised with one text only.
    const error_texts* texts() const noexcept { return texts_.get(); }

  private:
    std::shared_ptr<const error_texts> texts_;
};

}  // namespace pixora
