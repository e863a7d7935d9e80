// `new` and `info`: create a project as the new-project dialog does, and
// describe one.
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli.h"
#include "editing/new_project.h"
#include "editing/workspace.h"
#include "options.h"
#include "project/catalog.h"
#include "project/db_encryption.h"
#include "project_args.h"

namespace pixora::cli {

namespace {

// RGB gives 0, RGBW gives 1 and W gives 2; any other name also gives 0. lamp_type_name below is
// the inverse and shows unknown values as RGB.
int lamp_type_index(const std::string& name) {
    return name == "RGBW" ? 1 : name == "W" ? 2 : 0;
}

const char* lamp_type_name(int t) {
    return t == 1 ? "RGBW" : t == 2 ? "W" : "RGB";
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int run_new(const args& a) {
    const options o(a,
                    {"--rows", "--cols", "--model", "--ic", "--lamp", "--port-points", "--rate",
                     "--note", "--lang"},
                    {"--replace"});
    if (o.positional().size() != 1) {
        throw usage_error("expected one PROJECT.cc");
    }
    new_project_request req;
    req.path = o.positional()[0];
    // The extension is checked before any other option.
    if (req.path.extension() != ".cc") {
        throw usage_error("the project file must end in .cc");
    }
    const auto rows = o.get_int("--rows", 1, 100000);
    const auto cols = o.get_int("--cols", 1, 100000);
    const auto model = o.get("--model");
    const auto ic = o.get("--ic");
    // Only these four are required. The rest default to lamp RGB, 512 port points, rate 800K and
    // an empty note.
    if (!rows || !cols || !model || !ic) {
        throw usage_error("--rows, --cols, --model and --ic are required");
    }
    req.rows = static_cast<int>(*rows);
    req.cols = static_cast<int>(*cols);
    req.model = *model;
    req.ic_text = *ic;
    req.lamp_type = lamp_type_index(o.get_choice("--lamp", {"RGB", "RGBW", "W"}, "RGB"));
    // Port points are taken as an integer from 1 to 100000 and stored as a double.
    req.port_points = static_cast<double>(o.get_int("--port-points", 1, 100000).value_or(512));
    req.rate = o.get_choice("--rate", {"250K", "500K", "800K", "1M"}, "800K");
    req.note = o.get_or("--note", "");
    req.replace = o.has("--replace");

    // A fresh workspace gets its program name and language before confirm_new_project runs. On
    // success it prints the saved file name.
    workspace ws;
    ws.set_program("pixora-cli new");
    ws.use_language(language_from_code(o.get_choice("--lang", {"cn", "en"}, "cn")));
    catalog cat(ws.settings());
    const auto result = confirm_new_project(ws, cat, req);
    // A refusal is reported on stderr with exit status 1, not as an exception. When the folder
    // already exists, it adds a hint about --replace.
    if (!result.ok) {
        std::cerr << "pixora-cli new: " << result.message
                  << (result.folder_exists ? " (use --replace to replace it)" : "") << "\n";
        return 1;
    }
    std::cout << ws.p_save_filename().string() << "\n";
    return 0;
}

namespace {

void print_text(workspace& ws, bool encrypted) {
    const auto& z = ws.params();
    const auto& ic = ws.ic_choice();
    const auto& c = ws.counters();
    const auto& g = ws.grid();
    std::cout << "model: " << ws.model_name() << "\n"
              << "ic: " << ic.ic_type_name << " (icn " << ic.icn << ", ff_chip " << ic.ff_chip
              << ")\n"
              << "lamp type: " << lamp_type_name(z.lamp_kind) << "\n"
              << "grid: " << g.rows() << " rows x " << g.cols() << " columns\n"
              << "ports per controller: " << z.port_n << "\n"
              << "slots per port: " << z.slots_per_port << "\n"
              << "port maximum: " << z.port_nmax << "\n"
              << "controllers: " << ws.TController().size() << "\n";
    // One line per controller, numbered from 1, with one count for each port from 0 to kMaxPorts -
    // 1.
    for (std::size_t i = 0; i < ws.TController().size(); ++i) {
        std::cout << "  controller " << i + 1 << ":";
        for (int p = 0; p < kMaxPorts; ++p) {
            std::cout << " " << ws.TController()[i]->get_port_reality_count(p);
        }
        std::cout << "\n";
    }
    std::cout << "frames: rgb " << c.rgb_TotalFrames << ", w " << c.w_TotalFrames << ", y "
              << c.y_TotalFrames << ", total " << c.z_TotalFrames << "\n"
              << "encrypted: " << (encrypted ? "yes" : "no") << "\n";
}

// Writes the same facts as print_text on one JSON line. Each controller is an array of port
// counts, and the key port_nmax_t holds slots_per_port. Strings go through json_string; numbers
// are written as they are.
void print_json(workspace& ws, bool encrypted) {
    const auto& z = ws.params();
    const auto& ic = ws.ic_choice();
    const auto& c = ws.counters();
    std::ostringstream ctl;
    for (std::size_t i = 0; i < ws.TController().size(); ++i) {
        ctl << (i ? "," : "") << "[";
        for (int p = 0; p < kMaxPorts; ++p) {
            ctl << (p ? "," : "") << ws.TController()[i]->get_port_reality_count(p);
        }
        ctl << "]";
    }
    std::cout << "{\"model\":" << json_string(ws.model_name())
              << ",\"ic\":" << json_string(ic.ic_type_name) << ",\"icn\":" << ic.icn
              << ",\"ff_chip\":" << ic.ff_chip
              << ",\"lamp_type\":" << json_string(lamp_type_name(z.lamp_kind))
              << ",\"rows\":" << ws.grid().rows() << ",\"cols\":" << ws.grid().cols()
              << ",\"port_n\":" << z.port_n << ",\"port_nmax_t\":" << z.slots_per_port
              << ",\"port_nmax\":" << z.port_nmax << ",\"controllers\":[" << ctl.str() << "]"
              << ",\"rgb_TotalFrames\":" << c.rgb_TotalFrames
              << ",\"w_TotalFrames\":" << c.w_TotalFrames
              << ",\"y_TotalFrames\":" << c.y_TotalFrames
              << ",\"z_TotalFrames\":" << c.z_TotalFrames
              << ",\"encrypted\":" << (encrypted ? "true" : "false") << "}\n";
}

}  // namespace

int run_info(const args& a) {
    const options o(a, {}, {"--json"});
    if (o.positional().size() != 1) {
        throw usage_error("expected one PROJECT.cc");
    }
    // info only reads, so it opens the project read-only.
    const auto ws = open_project_file(o.positional()[0], "info", project_access::reading);
    const bool encrypted = ws->project_db().encrypted();
    if (o.has("--json")) {
        print_json(*ws, encrypted);
    } else {
        print_text(*ws, encrypted);
    }
    return 0;
}

}  // namespace pixora::cli
