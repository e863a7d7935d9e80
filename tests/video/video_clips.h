// Clips for the tests of the video source's capture, window and command,
// made with the ffmpeg tool at exactly the lamp grid's size so that the
// decoder's scaling keeps every colour and every cell can be checked.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/run_process.h"

namespace pixora::test {

// Colours of the halves clip, as (red, green, blue).
struct rgb_colour {
    int r, g, b;
};
inline constexpr rgb_colour kFirstLeft{255, 0, 0};
inline constexpr rgb_colour kFirstRight{0, 255, 0};
inline constexpr rgb_colour kSecondLeft{0, 0, 255};
inline constexpr rgb_colour kSecondRight{255, 255, 255};
inline constexpr rgb_colour kStillColour{200, 60, 20};
inline constexpr int kHalvesRate = 10;  // pictures a second; the clip lasts 2 s

inline std::filesystem::path make_with_ffmpeg(const std::filesystem::path& file,
                                              const std::string& graph,
                                              const std::string& options) {
    const auto r = run_process("ffmpeg -hide_banner -loglevel error -y -f lavfi -i " +
                               quoted(graph) + " " + options + " " + quoted(file.string()));
    if (r.status != 0) {
        throw std::runtime_error("ffmpeg could not make " + file.string() + ": " + r.out);
    }
    return file;
}

// A 2 s clip of w x h pixels (w even), 10 pictures a second: for the first
// second its left half is red and its right half green, for the second one
// blue and white. Picture k sits at slider position k of the clip's 0..20.
inline std::filesystem::path halves_clip(const std::filesystem::path& dir, int w, int h) {
    const std::string half = "s=" + std::to_string(w / 2) + "x" + std::to_string(h) +
                             ":r=" + std::to_string(kHalvesRate) + ":d=1";
    const std::string graph = "color=c=red:" + half + "[a];color=c=lime:" + half +
                              "[b];color=c=blue:" + half + "[c];color=c=white:" + half +
                              "[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]concat=n=2:v=1:a=0";
    return make_with_ffmpeg(dir / "halves.mp4", graph, "-c:v libx264 -pix_fmt yuv444p -qp 0 -g 10");
}

// One PNG picture of w x h pixels in kStillColour.
inline std::filesystem::path still_picture(const std::filesystem::path& dir, int w, int h) {
    return make_with_ffmpeg(
        dir / "still.png",
        "color=c=0xC83C14:s=" + std::to_string(w) + "x" + std::to_string(h) + ":d=1,format=rgb24",
        "-frames:v 1");
}

// A 6 s MPEG-TS clip of w x h pixels, 25 pictures a second, with one key
// picture at its start and none after: seeking must decode forward from it.
inline std::filesystem::path long_gop_ts(const std::filesystem::path& dir, int w, int h) {
    return make_with_ffmpeg(
        dir / "long.ts", "testsrc=s=" + std::to_string(w) + "x" + std::to_string(h) + ":r=25:d=6",
        "-c:v libx264 -pix_fmt yuv420p -g 250 -sc_threshold 0");
}

// The same pictures as a bare H.264 stream, which tells no duration: 2 s.
inline std::filesystem::path raw_h264(const std::filesystem::path& dir, int w, int h) {
    return make_with_ffmpeg(
        dir / "clip.h264", "testsrc=s=" + std::to_string(w) + "x" + std::to_string(h) + ":r=25:d=2",
        "-c:v libx264 -pix_fmt yuv420p");
}

// One second of sound and no picture.
inline std::filesystem::path sound_only(const std::filesystem::path& dir) {
    return make_with_ffmpeg(dir / "sound.m4a", "sine=d=1", "-c:a aac");
}

// Bytes no demuxer accepts, under a video's name.
inline std::filesystem::path broken_video(const std::filesystem::path& dir) {
    const auto file = dir / "broken.mp4";
    std::ofstream(file, std::ios::binary) << "this is no video at all";
    return file;
}

}  // namespace pixora::test
