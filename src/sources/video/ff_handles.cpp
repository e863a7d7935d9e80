/*
 * Creates FFmpeg frames, packets and option entries, turning allocation failures into video_error,
 * and turns FFmpeg error codes into text.
 */
#include "sources/video/ff_handles.h"

#include <string>

#include "sources/video/video_error.h"

extern "C" {
#include <libavutil/error.h>
}

namespace pixora {

std::string ff_error_text(int code) {
    // Zeroed and sized to FFmpeg's maximum, the buffer holds a terminated string for the returned
    // text.
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

namespace ff {

frame_ptr make_frame() {
    frame_ptr f(av_frame_alloc());
    if (!f) {
        throw video_error("Out of memory while preparing a video picture");
    }
    return f;
}

packet_ptr make_packet() {
    packet_ptr p(av_packet_alloc());
    if (!p) {
        throw video_error("Out of memory while preparing a video packet");
    }
    return p;
}

void options::set(const char* key, const std::string& value) {
    // Flags 0 overwrite an existing value for the key; any negative result is reported as running
    // out of memory.
    if (av_dict_set(&dict_, key, value.c_str(), 0) < 0) {
        throw video_error("Out of memory while setting the FFmpeg option " + std::string(key));
    }
}

}  // namespace ff
}  // namespace pixora
