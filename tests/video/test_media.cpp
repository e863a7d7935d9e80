/*
 * Makes the test media on demand with the ffmpeg command-line tool, in one scratch folder per run,
 * and reads colours back from decoded pictures. media() returns a file already present; otherwise
 * it tries the derived kinds in turn (truncated, rotated, dead), which call media() for the file
 * they copy, and only then runs the named lavfi recipe. A file that cannot be made is reported as
 * a failure of the running test, not as an exception, and its path is still returned. A
 * namespace-scope initialiser lowers FFmpeg's log level to errors for the whole test program.
 */
#include "test_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "support/run_process.h"
#include "support/temp_dir.h"

extern "C" {
#include <libavutil/log.h>
}

namespace pixora::test {

namespace {

// 64x48 at 25 a second for 10 s, so 250 pictures; picture N gets red 8 + 16 (N mod 16) and green 8
// + 16 floor(N / 16). For example, N = 100 gives red 72, green 104 and blue 128.
const char* const kNumbered =
    "color=c=black:s=64x48:r=25:d=10,format=rgb24,"
    "geq=r='8+16*(N-16*floor(N/16))':g='8+16*floor(N/16)':b=128";
// Four 32x32 squares joined into one 64x64 picture: red top left, lime top right, blue bottom left
// and white bottom right.
const char* const kQuadrants =
    "color=c=red:s=32x32:d=1[a];color=c=lime:s=32x32:d=1[b];"
    "color=c=blue:s=32x32:d=1[c];color=c=white:s=32x32:d=1[d];"
    "[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack[out0]";
// Red 200, green 60, blue 20, drawn in RGB so that pictures keep it exactly.
const char* const kSolid = "color=c=0xC83C14:s=40x30:d=1,format=rgb24";

// input is passed to ffmpeg after "-f lavfi -i"; options go between it and the output path,
// unquoted, so they may hold several arguments.
struct recipe {
    std::string input;  // lavfi graph
    std::string options;
};

// One line per file: the lavfi source and the encoder options.
const std::map<std::string, recipe>& recipes() {
    // Built once, on the first call, and shared by every later lookup.
    static const std::map<std::string, recipe> table = {
        {"numbered.mp4", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 25"}},
        {"numbered.mkv", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 50"}},
        {"numbered.avi", {kNumbered, "-c:v mpeg4 -q:v 2 -g 25"}},
        {"numbered.webm", {kNumbered, "-c:v libvpx -b:v 2M -g 30"}},
        {"numbered.ts", {kNumbered, "-c:v mpeg2video -q:v 2 -g 25"}},
        // One key picture for the whole clip, as broadcast recordings can have.
        {"long.ts", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 250 -sc_threshold 0"}},
        {"long.mkv", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 250 -sc_threshold 0"}},
        {"long.mp4", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 250 -sc_threshold 0"}},
        // A bare H.264 stream: no container, so no duration.
        {"numbered.h264", {kNumbered, "-c:v libx264 -pix_fmt yuv420p -qp 4 -g 25"}},
        {"quadrants.mp4", {kQuadrants, "-c:v libx264 -pix_fmt yuv444p -qp 0"}},
        {"quadrants.mkv", {kQuadrants, "-c:v libx264 -pix_fmt yuv444p -qp 0"}},
        {"solid.mp4", {kSolid, "-c:v libx264 -pix_fmt yuv420p -qp 0"}},
        {"still.png", {kSolid, "-frames:v 1"}},
        {"still.jpg", {kSolid, "-frames:v 1 -q:v 1"}},
        {"still.bmp", {kSolid, "-frames:v 1"}},
        {"still.gif", {kSolid, "-frames:v 1"}},
        {"quadrants.png", {kQuadrants, "-frames:v 1"}},
        {"audio.m4a", {"sine=d=1", "-c:a aac"}},
    };
    return table;
}

// "rotatedN.mp4": the quadrants clip with a display matrix that asks for a
// turn, written the way FFmpeg writes the rotate tag of phone videos.
bool make_rotated(const std::string& name, const std::filesystem::path& to) {
    const std::string prefix = "rotated";
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    // The degrees are the text between the prefix and the first dot, so "rotated90.mp4" gives
    // "90". The stream is copied, so only the rotate metadata differs from quadrants.mp4.
    const std::string degrees = name.substr(prefix.size(), name.find('.') - prefix.size());
    const auto r = run_process(
        "ffmpeg -hide_banner -loglevel error -y -i " + quoted(media("quadrants.mp4").string()) +
        " -c copy -metadata:s:v:0 rotate=" + degrees + " " + quoted(to.string()));
    EXPECT_EQ(r.status, 0) << "ffmpeg could not make " << name << ": " << r.out;
    return true;
}

// "dead.mp4": the numbered clip, its index intact and every byte of its
// pictures zeroed, so nothing in it can be decoded.
bool make_dead(const std::string& name, const std::filesystem::path& to) {
    if (name != "dead.mp4") {
        return false;
    }
    // faststart places the index before the picture data, so the first "mdat" found marks where
    // the pictures begin. Zeroing every byte after the tag leaves the index readable and the
    // pictures undecodable.
    const auto whole = media_dir() / "numbered_faststart.mp4";
    const auto r = run_process("ffmpeg -hide_banner -loglevel error -y -i " +
                               quoted(media("numbered.mp4").string()) +
                               " -c copy -movflags +faststart " + quoted(whole.string()));
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t mdat = bytes.find("mdat");
    EXPECT_NE(mdat, std::string::npos);
    if (mdat != std::string::npos) {
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(mdat + 4), bytes.end(), '\0');
    }
    std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return true;
}

// Files that are made from another: a cut-off copy.
bool make_truncated(const std::string& name, const std::filesystem::path& to) {
    const std::string prefix = "truncated.";
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    // "truncated.ts" copies numbered.ts, made first if needed, and keeps only the first half of
    // its bytes.
    const auto whole = media("numbered." + name.substr(prefix.size()));
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    return true;
}

// libx264 and damaged files make FFmpeg talk; the tests want only errors.
const bool quiet_ffmpeg = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

}  // namespace

const std::filesystem::path& media_dir() {
    // Made on the first call and returned to every caller after that, so all tests of the run
    // share one folder.
    static temp_dir dir;
    return dir.path();
}

std::filesystem::path media(const std::string& name) {
    const auto path = media_dir() / name;
    // An existing file is reused, so each file is made at most once per run. The derived makers
    // come before the recipe lookup because their names have no recipe.
    if (std::filesystem::exists(path) || make_truncated(name, path) || make_rotated(name, path) ||
        make_dead(name, path)) {
        return path;
    }
    const auto it = recipes().find(name);
    // With no recipe the test fails here, and the path returned names a file that does not exist.
    EXPECT_NE(it, recipes().end()) << "no recipe for " << name;
    if (it == recipes().end()) {
        return path;
    }
    const auto r = run_process("ffmpeg -hide_banner -loglevel error -y -f lavfi -i " +
                               quoted(it->second.input) + " " + it->second.options + " " +
                               quoted(path.string()));
    EXPECT_EQ(r.status, 0) << "ffmpeg could not make " << name << ": " << r.out;
    return path;
}

int frame_number(const bitmap_view& picture) {
    // Reads only the centre pixel. Dividing by 16 recovers the two digits, since (8 + 16k) / 16 =
    // k. Red 72 and green 104 give lo 4, hi 6 and frame 100.
    const argb c = picture.get(picture.width() / 2, picture.height() / 2);
    const int lo = argb_red(c) / 16;
    const int hi = argb_green(c) / 16;
    // Each channel may drift up to 5 (blue 6) from its exact value. Red 79 still gives lo 4 but
    // lies 7 from 72, so the result is -1.
    const bool ok = std::abs(argb_red(c) - (8 + 16 * lo)) <= 5 &&
                    std::abs(argb_green(c) - (8 + 16 * hi)) <= 5 &&
                    std::abs(argb_blue(c) - 128) <= 6;
    return ok ? hi * 16 + lo : -1;
}

bool near_colour(argb p, int r, int g, int b, int tolerance) {
    return std::abs(argb_red(p) - r) <= tolerance && std::abs(argb_green(p) - g) <= tolerance &&
           std::abs(argb_blue(p) - b) <= tolerance;
}

std::string describe(argb p) {
    // The longest possible text, "rgb(255,255,255) alpha 255", fits well within the 48 bytes.
    char buf[48];
    std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d) alpha %d", argb_red(p), argb_green(p),
                  argb_blue(p), argb_alpha(p));
    return buf;
}

}  // namespace pixora::test
