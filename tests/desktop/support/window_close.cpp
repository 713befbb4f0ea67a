/*
 * Opens its own X connection for each call, sends one ClientMessage to the given window and closes
 * the connection again, so calls share no state.
 */
#include "window_close.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace talvex::desktop {

bool request_window_close(const std::string &display_name, const std::string &window_id) {
    Display *display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return false;
    Window window = static_cast<Window>(std::strtoul(window_id.c_str(), nullptr, 10));
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, whatever events it selected.
    bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}  // namespace talvex::desktop
