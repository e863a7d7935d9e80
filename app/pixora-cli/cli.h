// Subcommands of pixora-cli. Each takes its own arguments (after the
// subcommand name) and returns the process exit status.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixora::cli {

using args = std::vector<std::string>;

// Bad command-line input: printed as one line, exit status 2.
class usage_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct command {
    const char* name;
    const char* synopsis;  // one line for the overview
    const char* help;      // full text for --help
    std::function<int(const args&)> run;
};

const std::vector<command>& commands();

bool wants_help(const args& a);

int run_kv(const args& a);
int run_new(const args& a);
int run_info(const args& a);
int run_wire(const args& a);
int run_module(const args& a);
int run_delete(const args& a);
int run_tree(const args& a);
int run_sd_out(const args& a);
int run_import_dxf(const args& a);
int run_export_dxf(const args& a);
int run_export_fseq(const args& a);
int run_stream(const args& a);
int run_net_settings(const args& a);
int run_effect(const args& a);
int run_import_show(const args& a);
int run_text(const args& a);
int run_frames(const args& a);
int run_preview(const args& a);
int run_render_swf(const args& a);
int run_import_swf(const args& a);
int run_import_video(const args& a);
int run_version(const args& a);

}  // namespace pixora::cli
