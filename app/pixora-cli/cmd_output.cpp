// `sd-out`, `import-dxf` and `export-dxf`: the output page's jobs.
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

#include "cad/dxf_export.h"
#include "cad/dxf_import.h"
#include "cli.h"
#include "editing/workspace.h"
#include "options.h"
#include "output/gamma_curve.h"
#include "output/sd_for_workspace.h"
#include "project_args.h"

namespace pixora::cli {

namespace {

// Needs exactly four comma-separated values, in R,G,B,W order, each from 0 to 255. For example,
// "255,200,180,0".
std::array<int, 4> ceilings(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        parts.push_back(part);
    }
    if (parts.size() != 4) {
        throw usage_error("--max needs four values R,G,B,W from 0 to 255");
    }
    std::array<int, 4> out{};
    for (std::size_t n = 0; n < 4; ++n) {
        out[n] = static_cast<int>(parse_int(parts[n], "--max", 0, 255));
    }
    return out;
}

double gamma_value(const std::string& text) {
    char* end = nullptr;
    const double g = std::strtod(text.c_str(), &end);
    // The whole text must be consumed by strtod, so "2.2x" is rejected. The negated range test
    // also rejects NaN, which fails both comparisons.
    if (text.empty() || *end != '\0' || !(g >= kGammaMin && g <= kGammaMax)) {
        throw usage_error("--gamma needs a number from 0.1 to 5");
    }
    return g;
}

}  // namespace

int run_sd_out(const args& a) {
    const options o(a, {"--order", "--max", "--gamma", "--seed"}, {"--pwm"});
    if (o.positional().size() != 2) {
        throw usage_error("expected PROJECT.cc OUT/NAME.bin");
    }
    static const std::vector<std::string> orders = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    const std::string order = o.get_choice("--order", orders, "RGB");
    sd_settings s;
    // The index of the chosen order in the list is the stored rgb_ord; by default RGB gives 0.
    s.rgb_ord = static_cast<int>(std::find(orders.begin(), orders.end(), order) - orders.begin());
    s.pwm = o.has("--pwm");
    if (const auto m = o.get("--max")) {
        s.ceilings = ceilings(*m);
    }
    if (const auto g = o.get("--gamma")) {
        s.gamma = gamma_value(*g);
    }
    // The seed is set only when --seed is given, and is then any value from 0 up to the largest
    // long long.
    if (const auto seed = o.get_int("--seed", 0, std::numeric_limits<long long>::max())) {
        s.random_seed = static_cast<std::uint64_t>(*seed);
    }
    // A writer: the output settings it stores are the project's.
    auto ws = open_project_file(o.positional()[0], "sd-out", project_access::writing);
    const sd_result r = write_sd_for(*ws, o.positional()[1], s);
    // No lamps and no frame file end the command with an error. Header-only output prints a
    // warning but still lists the files written, like a normal write.
    switch (r.outcome) {
        case sd_outcome::no_lamps:
            throw std::runtime_error(r.message);
        case sd_outcome::no_frame_file:
            throw std::runtime_error("the project has no frames to write");
        case sd_outcome::header_only:
            std::cerr << "pixora-cli sd-out: the IC is not one this model's format drives; "
                         "the files hold headers only\n";
            break;
        case sd_outcome::written:
            break;
    }
    for (const auto& f : r.files) {
        std::cout << f.string() << "\n";
    }
    return 0;
}

int run_import_dxf(const args& a) {
    const options o(a, {}, {});
    if (o.positional().size() != 2) {
        throw usage_error("expected PROJECT.cc FILE.dxf");
    }
    auto ws = open_project_file(o.positional()[0], "import-dxf", project_access::writing);
    const dxf_import_result r = opendxf(*ws, o.positional()[1]);
    // All import messages go to stderr, whatever the outcome.
    for (const auto& m : r.messages) {
        std::cerr << "pixora-cli import-dxf: " << m.text << "\n";
    }
    // When the layout was not replaced, the command exits with status 1 and prints no summary.
    if (!r.replaced) {
        return 1;
    }
    std::cout << r.rows << " rows x " << r.cols << " columns, " << r.controllers << " controllers, "
              << r.lamps << " lamps\n";
    return 0;
}

int run_export_dxf(const args& a) {
    const options o(a, {}, {});
    if (o.positional().size() != 2) {
        throw usage_error("expected PROJECT.cc FILE.dxf");
    }
    // Opens the project read-only, writes the DXF and echoes the output path.
    auto ws = open_project_file(o.positional()[0], "export-dxf", project_access::reading);
    out_autocad(*ws, o.positional()[1]);
    std::cout << o.positional()[1] << "\n";
    return 0;
}

}  // namespace pixora::cli
