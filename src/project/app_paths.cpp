#include "project/app_paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace pixora {

namespace {

std::mutex g_mutex;
std::optional<std::filesystem::path> g_override;

std::filesystem::path executable_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

std::filesystem::path app_dir() {
    std::lock_guard lock(g_mutex);
    if (g_override) {
        return *g_override;
    }
    // Lets a test run the programs against its own copies of the delivered files.
    if (const char* dir = std::getenv("PIXORA_APP_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return executable_dir();
}

void set_app_dir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_override = dir;
}

}  // namespace pixora
