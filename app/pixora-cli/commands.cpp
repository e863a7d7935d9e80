#include <algorithm>
#include <iostream>

#include "cli.h"

namespace pixora::cli {

bool wants_help(const args& a) {
    return std::any_of(a.begin(), a.end(),
                       [](const auto& s) { return s == "--help" || s == "-h"; });
}

int run_version(const args& a) {
    if (!a.empty()) {
        throw usage_error("takes no arguments");
    }
    std::cout << "pixora " << PIXORA_VERSION << "\n";
    return 0;
}

const std::vector<command>& commands() {
    static const std::vector<command> list = {
        {"version", "version                          print the program version",
         "usage: pixora-cli version\n\nPrints the program version.\n", run_version},
        {"kv", "kv get|set FILE TABLE KEY [VALUE] read or write one key of a database",
         "usage: pixora-cli kv get FILE TABLE KEY\n"
         "       pixora-cli kv set FILE TABLE KEY VALUE\n\n"
         "Reads or writes the `content` of the row whose `variable` is KEY in TABLE of\n"
         "a Pixora database (a project .cc file, zeno_d.dll or zeno_c.dll), encrypted\n"
         "or not. A missing key reads as 0; setting a missing key fails.\n",
         run_kv},
    };
    return list;
}

}  // namespace pixora::cli
