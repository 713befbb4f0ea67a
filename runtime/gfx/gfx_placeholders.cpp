// PLACEHOLDER: stand-ins for the renderer and the performance overlay until they are built. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/perf_overlay.h"

void gfx_render_frame(const int32_t *, const float *, const uint8_t *) {}

bool perf_overlay_enabled(void) {
    return false;
}

void perf_overlay_record_durations(uint64_t, uint64_t) {}
