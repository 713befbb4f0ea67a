// Counts the frames the program presents to its window, so a test can wait
// until the program has run a few frames after an input instead of sleeping
// a fixed time that a loaded machine may not give it.
//
// The software renderer presents a frame by drawing the whole image into the
// window (XShmPutImage or XPutImage) and then waits until the X server has
// done it (XSync); the DAMAGE extension reports each such drawing. So when
// the second present after an input has been reported, the program has
// finished a present after the X server queued that input to it, and its
// next event pump reads it: a third present shows that frame's tick ran.
#pragma once

#include <chrono>
#include <functional>
#include <string>

struct _XDisplay;  // Xlib's Display

namespace talvex::desktop {

class FrameWatch {
public:
    FrameWatch() = default;
    ~FrameWatch() { close(); }
    FrameWatch(const FrameWatch &) = delete;
    FrameWatch &operator=(const FrameWatch &) = delete;

    // Watches the window `window_id` (as xdotool prints it) on `display`
    // (":N"). False, with the reason in error(), when the display cannot be
    // opened or has no DAMAGE extension.
    bool open(const std::string &display, const std::string &window_id);
    void close();
    bool is_open() const { return display_ != nullptr; }

    // Waits until `frames` presents have been reported after this call, at
    // most `limit` and while `alive` (checked every tenth of a second, when
    // given) says the program still runs. False when it gave up first.
    bool wait_frames(int frames, std::chrono::milliseconds limit, const std::function<bool()> &alive = {});

    // Counts the presents reported from this call until `done` says so
    // (checked every hundredth of a second); -1 when `limit` passed first.
    // The program runs one tick a presented frame, so this counts its ticks.
    int count_frames_until(const std::function<bool()> &done, std::chrono::milliseconds limit);

    const std::string &error() const { return error_; }

private:
    // Clears the window's damage so the next drawing is reported again; the
    // serial of the request that clears it.
    unsigned long rearm();
    // Counts the reports already queued, at most `most`, each made after
    // `cleared` (which every counted one moves on).
    int take_reports(unsigned long &cleared, int most);

    _XDisplay *display_ = nullptr;
    unsigned long damage_ = 0;
    int event_base_ = 0;
    std::string error_;
};

}  // namespace talvex::desktop
