// Interface languages and the few texts the core hands to the UI.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "layout/error.h"

namespace pixora {

enum class language { cn, en, big };

// "cn", "en" or "big" as stored in the settings; anything else reads as "cn".
language language_from_code(std::string_view code);
const char* language_code(language l);

// One text in the three languages.
struct tr_text {
    const char* cn;
    const char* en;
    const char* big;
    std::string in(language l) const {
        return l == language::en ? en : l == language::big ? big : cn;
    }
};

// The text in language `l` with every "{}" replaced by the next value.
std::string fill(const tr_text& text, language l, std::initializer_list<std::string> values);

// The text filled in all three languages, for an error the window shows in
// the user's language.
error_texts fill_all(const tr_text& text, std::initializer_list<std::string> values);

// The message of `e` in language `l` when it carries one, else what().
std::string message_in(const std::exception& e, language l);

}  // namespace pixora
