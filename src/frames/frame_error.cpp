#include "frames/frame_error.h"

#include <system_error>

namespace pixora {

void throw_file_error(const std::string& action, const std::filesystem::path& file, int err) {
    const std::string reason = std::error_code(err, std::generic_category()).message();
    throw frame_error("Cannot " + action + " \"" + file.string() + "\": " + reason);
}

}  // namespace pixora
