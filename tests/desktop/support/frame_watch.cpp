#include "frame_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace talvex::desktop {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kAliveCheck{100};

// Xlib's default error handler ends the process; a window that went away
// with the program is a failed wait here, not a crash of the test.
int ignore_x_error(Display *, XErrorEvent *) {
    return 0;
}

}  // namespace

bool FrameWatch::open(const std::string &display, const std::string &window_id) {
    close();
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        error_ = "could not open display " + display;
        return false;
    }
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &event_base_, &error_base)) {
        error_ = "display " + display + " has no DAMAGE extension";
        close();
        return false;
    }
    const Window window = std::strtoul(window_id.c_str(), nullptr, 10);
    // One report each time the window goes from undamaged to damaged; rearm()
    // clears it again.
    damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
    return true;
}

void FrameWatch::close() {
    if (display_ == nullptr) return;
    if (damage_ != 0) XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
    display_ = nullptr;
    damage_ = 0;
}

unsigned long FrameWatch::rearm() {
    const unsigned long serial = NextRequest(display_);
    XDamageSubtract(display_, damage_, None, None);
    XFlush(display_);
    return serial;
}

// A report counts when the server made it after it had cleared the damage:
// its serial (the last of our requests the server had done) is at least the
// clearing's. Every counted report clears the damage again. An earlier report
// is of a drawing before the clearing and is passed over. A report made
// after a clearing is never thrown away: a report comes only when clear
// damage is drawn on, so one lost without a clearing after it would leave
// the watch deaf for the rest of its limit.
int FrameWatch::take_reports(unsigned long &cleared, int most) {
    XEvent event;
    int seen = 0;
    while (seen < most && XPending(display_) > 0) {
        XNextEvent(display_, &event);
        if (event.type != event_base_ + XDamageNotify || event.xany.serial < cleared) continue;
        ++seen;
        cleared = rearm();
    }
    return seen;
}

bool FrameWatch::wait_frames(int frames, std::chrono::milliseconds limit, const std::function<bool()> &alive) {
    if (display_ == nullptr) return false;
    const auto deadline = Clock::now() + limit;
    unsigned long cleared = rearm();
    int seen = 0;
    while (seen < frames) {
        seen += take_reports(cleared, frames - seen);
        if (seen >= frames) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || (alive && !alive())) return false;
        pollfd p = {ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, kAliveCheck.count())));
    }
    return true;
}

int FrameWatch::count_frames_until(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    if (display_ == nullptr) return -1;
    constexpr int kDoneCheckMs = 10;
    const auto deadline = Clock::now() + limit;
    unsigned long cleared = rearm();
    int seen = 0;
    while (!done()) {
        if (Clock::now() >= deadline) return -1;
        seen += take_reports(cleared, std::numeric_limits<int>::max());
        pollfd p = {ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, kDoneCheckMs);
    }
    return seen;
}

}  // namespace talvex::desktop
