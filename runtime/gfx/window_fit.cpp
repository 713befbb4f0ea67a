/*
 * Computes a window's client area by arithmetic alone: the room inside the borders, a reduced size
 * if the request exceeds it, then centring. Sizes are 64-bit because the shape comparison
 * multiplies two of them.
 */
#include "runtime/gfx/window_fit.h"

#include <algorithm>

WindowArea fit_window(int32_t width, int32_t height, WindowArea usable, WindowBorders borders) {
    int64_t room_w = std::max<int64_t>(1, int64_t{usable.width} - borders.left - borders.right);
    int64_t room_h = std::max<int64_t>(1, int64_t{usable.height} - borders.top - borders.bottom);
    int64_t w = width, h = height;
    if (w > room_w || h > room_h) {
        // Whichever side runs out first sets the scale; the other follows,
        // rounded down so it still fits.
        if (room_w * height <= room_h * width) {
            w = room_w;
            h = std::max<int64_t>(1, room_w * height / width);
        } else {
            // For 1600 x 1200 in a room of 1280 x 700, 1,536,000 exceeds 1,120,000, so h = 700 and
            // w = 933.
            h = room_h;
            w = std::max<int64_t>(1, room_h * width / height);
        }
    }
    return {static_cast<int32_t>(usable.x + borders.left + (room_w - w) / 2),
            static_cast<int32_t>(usable.y + borders.top + (room_h - h) / 2), static_cast<int32_t>(w),
            static_cast<int32_t>(h)};
}
