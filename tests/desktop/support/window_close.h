// Asks a window to close as its close button does: the window manager's
// WM_DELETE_WINDOW message, sent straight to the window (the test displays
// run no window manager).
#pragma once

#include <string>

namespace talvex::desktop {

// `window_id` as xdotool prints it, on `display` (":N"). False when the
// display cannot be opened or the message cannot be sent.
bool request_window_close(const std::string &display, const std::string &window_id);

}  // namespace talvex::desktop
