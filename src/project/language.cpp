/*
 * Maps language codes to the enum and back, fills the "{}" placeholders of three-language texts,
 * and picks an exception's message in a language, falling back to what().
 */
#include "project/language.h"

namespace pixora {

// The match is exact: "EN", "" or any other code gives cn.
language language_from_code(std::string_view code) {
    if (code == "en") {
        return language::en;
    }
    if (code == "big") {
        return language::big;
    }
    return language::cn;
}

const char* language_code(language l) {
    switch (l) {
        case language::en:
            return "en";
        case language::big:
            return "big";
        // Falls through to the shared return, which also answers "cn" for any value outside the
        // enum.
        case language::cn:
            break;
    }
    return "cn";
}

std::string fill(const tr_text& text, language l, std::initializer_list<std::string> values) {
    const std::string pattern = text.in(l);
    std::string out;
    out.reserve(pattern.size() + 32);
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Surplus placeholders are copied literally and surplus values are dropped: "{} of {}"
        // with {"a"} gives "a of {}". At the last character compare sees one char, so a trailing
        // "{" is copied as is.
        if (pattern.compare(i, 2, "{}") == 0 && value != values.end()) {
            out += *value++;
            // Skips the '}' of the placeholder just replaced.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

error_texts fill_all(const tr_text& text, std::initializer_list<std::string> values) {
    return {fill(text, language::cn, values), fill(text, language::en, values),
            fill(text, language::big, values)};
}

std::string message_in(const std::exception& e, language l) {
    // Only pixora's error can carry texts; other exceptions, and an error whose texts are null,
    // give what().
    const auto* own = dynamic_cast<const error*>(&e);
    const error_texts* t = own != nullptr ? own->texts() : nullptr;
    if (t == nullptr) {
        return e.what();
    }
    return l == language::en ? t->en : l == language::big ? t->big : t->cn;
}

}  // namespace pixora
