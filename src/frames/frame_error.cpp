#include "frames/frame_error.h"

#include <system_error>

namespace pixora {

void throw_file_error(const tr_text& action, const std::filesystem::path& file, int err) {
    // The system's own words for the reason: it gives them in English only.
    static constexpr tr_text kCannot{"{}“{}”失败：{}", "Cannot {} \"{}\": {}", "{}「{}」失敗：{}"};
    const std::string reason = std::error_code(err, std::generic_category()).message();
    const auto in = [&](language l) {
        return fill(kCannot, l, {action.in(l), file.string(), reason});
    };
    throw frame_error(error_texts{in(language::cn), in(language::en), in(language::big)});
}

}  // namespace pixora
