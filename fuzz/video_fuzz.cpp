// Feeds arbitrary bytes to the video decoder as a file: opening, stepping,
// seeking and stepping back must end in pictures or a video_error, never in
// a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sources/video/video_decoder.h"
#include "sources/video/video_error.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pixora-video-fuzz-" + std::to_string(getpid()));
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        pixora::video_decoder d(file, 7, 5);
        for (int i = 0; i < 16 && d.next_picture(); ++i) {
        }
        d.previous_picture();
        d.seek(d.info().duration_us / 2);
        d.next_picture();
    } catch (const pixora::video_error&) {
    }
    return 0;
}
