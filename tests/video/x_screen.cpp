/*
 * Starts a private Xvfb server as a child process, learns its display number through a pipe given
 * to Xvfb's -displayfd option, and connects to it with XCB. A failure at any of these steps leaves
 * the connection null and puts the reason in why_not_, so available() turns false. fill_background
 * and add_window draw on the root window and then call sync(), so the server has handled the
 * drawing before the test goes on. The destructor drops the connection, then stops and reaps the
 * server. Built without XCB, every method is an empty stub and the screen reports itself
 * unavailable.
 */
#include "x_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#ifdef PIXORA_TEST_XCB
#include <xcb/xcb.h>
#endif

namespace pixora::test {

#ifdef PIXORA_TEST_XCB

namespace {

// Runs Xvfb, which writes its display number to `fd` once it is ready. The
// arguments are built before fork(): the child only calls exec.
pid_t spawn_xvfb(int fd, int width, int height) {
    const std::string fd_text = std::to_string(fd);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb's output goes to /dev/null. Close-on-exec keeps this descriptor from reaching Xvfb; the
    // copies made by dup2 on 1 and 2 do not carry that flag.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    // If exec fails, the child leaves at once with 127. A failed fork returns a negative pid,
    // which the constructor treats as no server.
    if (pid == 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(null);
    return pid;
}

std::string read_display(int fd) {
    std::string text;
    pollfd p{fd, POLLIN, 0};
    char buf[32];
    // Reading stops at the first newline, at end of file, or after 20 s without data. Without a
    // full line the result is empty, and the constructor reads that as Xvfb not starting.
    while (text.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : ":" + text.substr(0, end);
}

}  // namespace

x_screen::x_screen(int width, int height) {
    int fds[2];
    // The read end is close-on-exec, so Xvfb inherits only the write end named in -displayfd. The
    // parent then closes its own write end, so a dying Xvfb ends the read with end of file instead
    // of a wait.
    if (::pipe(fds) != 0 || ::fcntl(fds[0], F_SETFD, FD_CLOEXEC) != 0) {
        why_not_ = "no pipe for Xvfb";
        return;
    }
    server_ = spawn_xvfb(fds[1], width, height);
    ::close(fds[1]);
    display_ = server_ > 0 ? read_display(fds[0]) : std::string();
    ::close(fds[0]);
    if (display_.empty()) {
        why_not_ = "Xvfb is not installed or did not start";
        return;
    }
    connection_ = xcb_connect(display_.c_str(), nullptr);
    // xcb_connect returns a connection object even on failure, so it must be disconnected before
    // being dropped.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        why_not_ = "cannot connect to Xvfb on " + display_;
    }
}

// Disconnecting first lets the server end without a client still attached. waitpid reaps the
// stopped child.
x_screen::~x_screen() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

// Flushing only sends the queued requests. Waiting for the GetInputFocus reply makes sure the
// server has handled every earlier request.
void x_screen::sync() {
    xcb_flush(connection_);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void x_screen::fill_background(std::uint32_t rgb) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_change_window_attributes(connection_, s->root, XCB_CW_BACK_PIXEL, &rgb);
    // A width and height of 0 clear the whole root window, repainting it with the new background
    // pixel.
    xcb_clear_area(connection_, 0, s->root, 0, 0, 0, 0);
    sync();
}

void x_screen::add_window(int x, int y, int w, int h, std::uint32_t rgb) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t win = xcb_generate_id(connection_);
    // The values follow the order of the mask bits, background pixel before override-redirect.
    // Override-redirect keeps a window manager from moving or decorating the window.
    const std::uint32_t values[] = {rgb, 1};  // background, override-redirect
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, win, s->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, win);
    sync();
}

#else

// Built without XCB: there is no way to draw on a test screen.
x_screen::x_screen(int, int) : why_not_("the tests were built without XCB") {}
x_screen::~x_screen() = default;
void x_screen::fill_background(std::uint32_t) {}
void x_screen::add_window(int, int, int, int, std::uint32_t) {}
void x_screen::sync() {}

#endif

}  // namespace pixora::test
