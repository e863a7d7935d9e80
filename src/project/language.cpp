#include "project/language.h"

namespace pixora {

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
        if (pattern.compare(i, 2, "{}") == 0 && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace pixora
