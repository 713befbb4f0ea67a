// The harness's frame watch against a window that another X client draws into
// without a pause, as the program presents frame after frame: every wait
// hears its frames. A drawing reported between the watch's clearing of the
// damage and its first read of the reports must still leave the watch
// listening; otherwise it hears nothing more until its limit.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/frame_watch.h"
#include "support/skip.h"
#include "support/xvfb_display.h"

// Last: Xlib's macros (None, Bool, Status) would rename gtest's names.
#include <X11/Xlib.h>

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

// A window of its own on `display`, drawn into by a thread as fast as the X
// server takes it, each drawing waited for as a present is.
class BusyWindow {
public:
    explicit BusyWindow(const std::string &display) : x_(XOpenDisplay(display.c_str())) {
        if (x_ == nullptr) return;
        window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 64, 64, 0, 0, 0);
        XMapWindow(x_, window_);
        XSync(x_, False);
        drawer_ = std::thread([this] { draw(); });
    }
    ~BusyWindow() {
        stop_ = true;
        if (drawer_.joinable()) drawer_.join();
        if (x_ != nullptr) XCloseDisplay(x_);
    }
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

    bool is_open() const { return x_ != nullptr; }
    std::string id() const { return std::to_string(window_); }

private:
    void draw() {
        GC gc = DefaultGC(x_, DefaultScreen(x_));
        for (unsigned long shade = 0; !stop_; ++shade) {
            XSetForeground(x_, gc, shade & 0xffffff);
            XFillRectangle(x_, window_, gc, 0, 0, 64, 64);
            XSync(x_, False);
        }
    }

    Display *x_;
    Window window_ = 0;
    std::thread drawer_;
    std::atomic<bool> stop_{false};
};

TEST(DesktopFrameWatch, EveryWaitHearsTheFramesOfAWindowDrawnWithoutAPause) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    XvfbDisplay display;
    ASSERT_TRUE(display.start("320x240x24", kStartLimit)) << display.log();
    BusyWindow window(display.name());
    ASSERT_TRUE(window.is_open());
    FrameWatch watch;
    ASSERT_TRUE(watch.open(display.name(), window.id())) << watch.error();
    // Each wait is a few drawings of a window drawn without a pause: its
    // limit only ends a watch that went deaf.
    for (int wait = 0; wait < 500; ++wait) ASSERT_TRUE(watch.wait_frames(2, 20s)) << "wait " << wait;
}

}  // namespace
}  // namespace talvex::desktop
