// Where a window asked for at a client size goes on a display: that size
// when it fits the display's usable area (less the window's borders), else
// the largest size of the same shape that does; centred in that area. The
// renderer letterboxes the logical size into whatever size results.
#pragma once

#include <cstdint>

struct WindowArea {
    int32_t x, y, width, height;
};

struct WindowBorders {
    int32_t top, left, bottom, right;
};

// The client area for a request of width x height (both > 0) on a display
// whose usable bounds are `usable` (width and height > 0).
WindowArea fit_window(int32_t width, int32_t height, WindowArea usable, WindowBorders borders);
