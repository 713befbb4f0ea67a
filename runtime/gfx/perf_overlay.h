// The performance overlay's hooks for the frame loop.
#pragma once

#include <cstdint>

// Whether the overlay is on (F3 toggles it).
bool perf_overlay_enabled(void);

// The tick and render durations of the frame just run, in microseconds.
void perf_overlay_record_durations(uint64_t tick_us, uint64_t render_us);
