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

}  // namespace pixora
