// pixora-cli: the core's jobs for scripts, tests and benchmarks.
#include <iostream>

#include "cli.h"
#include "project/delivered_db.h"

namespace {

void print_overview(std::ostream& out) {
    out << "usage: pixora-cli COMMAND [ARGS...]\n\ncommands:\n";
    for (const auto& c : pixora::cli::commands()) {
        out << "  " << c.synopsis << "\n";
    }
    out << "\nRun 'pixora-cli COMMAND --help' for the details of one command.\n";
}

// Damaged copies of the program's databases that were replaced.
void report_repairs() {
    for (const auto& n : pixora::take_repair_notices()) {
        std::cerr << "pixora-cli: " << pixora::repair_message(n, pixora::language::en) << "\n";
    }
}

// What the window does at start: the user's copies of the delivered databases
// made, repaired and encrypted, before any job.
int run_command(const pixora::cli::command& c, const pixora::cli::args& rest) {
    pixora::prepare_delivered_databases();
    report_repairs();
    const int status = c.run(rest);
    report_repairs();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pixora::cli;
    const args all(argv + 1, argv + argc);
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        print_overview(std::cout);
        return all.empty() ? 2 : 0;
    }
    for (const auto& c : commands()) {
        if (all[0] != c.name) {
            continue;
        }
        const args rest(all.begin() + 1, all.end());
        if (wants_help(rest)) {
            std::cout << c.help;
            return 0;
        }
        try {
            return run_command(c, rest);
        } catch (const usage_error& e) {
            std::cerr << "pixora-cli " << c.name << ": " << e.what() << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "pixora-cli " << c.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "pixora-cli: unknown command '" << all[0] << "' (try --help)\n";
    return 2;
}
