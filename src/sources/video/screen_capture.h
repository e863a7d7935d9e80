// Records a rectangle of the X11 screen at a fixed rate (15 pictures a second
// unless told otherwise), scales every picture to the lamp grid and hands it
// to a sink; optionally saves the recording as MP4 as well. The pictures are
// grabbed and delivered on one capture thread of this object's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sources/video/picture_sink.h"
#include "sources/video/screen_region.h"

namespace pixora {

struct screen_capture_options {
    std::string display;  // X11 display such as ":0"; empty: the DISPLAY variable
    screen_rect region;   // the screen rectangle, in screen pixels
    int grid_w = 0;       // size of the delivered pictures
    int grid_h = 0;
    int frames_per_second = 15;
    bool show_region = true;  // outline the rectangle on the screen while recording
    bool draw_cursor = true;
    std::optional<std::filesystem::path> mp4_file;  // also save the recording here
};

class screen_capture {
  public:
    // Called once on the capture thread when recording ends: with an empty
    // text after stop(), else with the error that ended it. It must not call
    // stop() or the destructor of this object.
    using end_handler = std::function<void(const std::string& error)>;

    screen_capture(screen_capture_options options, picture_sink sink, end_handler on_end = {});
    ~screen_capture();  // stops a running recording
    screen_capture(const screen_capture&) = delete;
    screen_capture& operator=(const screen_capture&) = delete;

    // Whether this FFmpeg has the H.264 encoder the MP4 side output needs.
    static bool can_save_mp4();

    // Opens the screen device (and the MP4 file) and starts recording. Throws
    // video_error with the reason when the display, the device or the encoder
    // cannot be opened; nothing runs then.
    void start();
    // Once pause() returns, no picture is delivered or recorded until resume().
    void pause();
    void resume();
    // Ends the recording, waits for the capture thread and completes the MP4.
    void stop();

    bool running() const;
    bool paused() const;
    // Pictures handed to the sink since start().
    std::int64_t pictures() const;
    // Why the last recording ended early; empty when it did not.
    std::string error() const;

  private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace pixora
