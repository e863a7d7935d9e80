// A private Xvfb screen for screen-capture tests, with plain coloured windows
// drawn on it through XCB. Tests skip when Xvfb is not installed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace pixora::test {

class x_screen {
  public:
    // Starts Xvfb on a free display; available() tells whether that worked.
    x_screen(int width, int height);
    ~x_screen();
    x_screen(const x_screen&) = delete;
    x_screen& operator=(const x_screen&) = delete;

    bool available() const { return connection_ != nullptr; }
    const std::string& why_not() const { return why_not_; }
    const std::string& display() const { return display_; }

    // Fills the whole screen background with one colour (0xRRGGBB).
    void fill_background(std::uint32_t rgb);
    // Shows a borderless window of one colour at a place on the screen.
    void add_window(int x, int y, int w, int h, std::uint32_t rgb);

  private:
    void sync();

    pid_t server_ = -1;
    std::string display_;
    std::string why_not_;
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace pixora::test
