// What the renderer's acceptance keeps between frames.
#pragma once

#include <cstdint>

// Frames accepted and drawn since graphics started.
uint32_t gfx_accepted_frame_serial(void);

// The trace of the first drawn frame, or of the last one with test input on.
uint32_t gfx_last_frame_trace(void);
