// Presenting the window at a requested size, maximised, and the renderer's
// frame begin, clear and present.
#pragma once

#include <cstdint>

// Windowed at w x h logical units (nothing without a window or for w or h <= 0).
// The window takes that size, or on a display too small for it the largest
// size of its shape that fits the usable bounds, centred in them; the
// logical size is w x h either way and the renderer letterboxes it.
void present_windowed(int32_t width, int32_t height);

// Maximised with the current logical size. 1 done, 0 failed.
int32_t present_maximized(void);

// Once per drawn or begun frame: hot-reload hand-over, the frame's event
// pump, the renderer restore, and the per-frame renderer state reset.
void present_frame_begin(void);

// Black letterbox bars, then the logical area in the clear colour.
void present_clear(float r, float g, float b, float a);

// Queued lines, the screenshot step, the present; ends the frame's pump.
void present_frame(void);

// A colour component (0 ... 1) as a draw-colour byte: x 255 truncated
// toward zero, low 8 bits. The integer conversion saturates (NaN gives 0),
// so a wild value from the guest is never undefined behaviour.
uint8_t colour_byte(float component);
