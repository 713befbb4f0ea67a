// The harness's own connection to the test display, kept for the whole run:
// captures of the program's window, its geometry and the input a person
// gives (pointer and keys) without starting an X tool for each.
//
// Captures read the window through MIT-SHM (XShmGetImage into a shared
// segment sized for the window, made again when the window's size changes)
// when the server offers it, else through XGetImage, and convert the pixels
// from the visual's masks as the window dump decoder does, so both give the
// same colours. Like xwd, a capture covers the window with its border,
// clipped to the screen. Input goes through the XTEST extension, as xdotool's
// does, and every fake event is followed by XSync: when a call returns, the
// X server has queued the input to the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "xwd_image.h"

struct _XDisplay;  // Xlib's Display
struct _XImage;    // Xlib's XImage

namespace talvex::desktop {

// The window's size and its top-left corner on the screen (as xdotool's
// getwindowgeometry --shell gives them).
struct WindowGeometry {
    int width = 0, height = 0;
    int x = 0, y = 0;
};

// A window id as the X tools print it: decimal (xdotool) or "0x..." (xwininfo).
unsigned long parse_window_id(const std::string &id);

class XSession {
public:
    XSession() = default;
    ~XSession() { close(); }
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Opens `display` (":N") for the window `window_id`. False, with the
    // reason in error(), when the display cannot be opened or has no XTEST.
    bool open(const std::string &display, const std::string &window_id);
    void close();
    bool is_open() const { return display_ != nullptr; }
    // True when captures go through a shared memory segment.
    bool shared_memory() const { return shm_usable_; }
    const std::string &error() const { return error_; }

    // The geometry of the session's window, or of another window by id.
    std::optional<WindowGeometry> geometry();
    std::optional<WindowGeometry> geometry_of(unsigned long window);

    // The window's pixels; nothing when the window is gone or not viewable.
    // `storage`: an earlier capture's pixels to fill again.
    std::optional<Image> capture(std::vector<Rgb> storage = {});

    // Moves the pointer to (x, y) in the window's pixels.
    bool pointer_to(int x, int y);
    // Presses or releases the first mouse button.
    bool button(bool down);
    // Presses or releases a key by its X key name ("Return", "KP_9", "d"),
    // or keys joined by '+' ("ctrl+s": pressed in order, released in
    // reverse). False, with the reason in error(), for a name that maps to
    // no key of the display's keyboard.
    bool key(const std::string &name, bool down);

private:
    bool fake_key(const std::string &name, bool down);
    bool shm_image_for(void *visual, int depth, int width, int height);
    void drop_shm_image();

    _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
    bool shm_usable_ = false;
    _XImage *shm_image_ = nullptr;
    void *shm_info_ = nullptr;  // the segment's XShmSegmentInfo
    void *shm_visual_ = nullptr;
    int shm_depth_ = 0;
    std::string error_;
};

}  // namespace talvex::desktop
