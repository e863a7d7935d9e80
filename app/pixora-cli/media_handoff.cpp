// The capture commands (colour effects, text, show files, Flash, video) need
// Qt and FFmpeg. They run in pixora-cli-media, installed beside this program,
// so that every other command starts without loading those libraries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "cli.h"

namespace pixora::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMediaProgram = "pixora-cli-media";

// Replaces this process with the media program running the same command line.
int hand_over(const char* name, const args& rest) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path program = (ec ? fs::path() : self.parent_path()) / kMediaProgram;
    std::vector<std::string> words{program.string(), name};
    words.insert(words.end(), rest.begin(), rest.end());
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    ::execv(program.c_str(), argv.data());
    throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(errno));
}

}  // namespace

int run_effect(const args& a) {
    return hand_over("effect", a);
}
int run_import_show(const args& a) {
    return hand_over("import-show", a);
}
int run_text(const args& a) {
    return hand_over("text", a);
}
int run_render_swf(const args& a) {
    return hand_over("render-swf", a);
}
int run_import_swf(const args& a) {
    return hand_over("import-swf", a);
}
int run_import_video(const args& a) {
    return hand_over("import-video", a);
}

}  // namespace pixora::cli
