// PLACEHOLDER: stand-ins for the renderer, the atlas pages and the
// performance overlay until they are built. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/perf_overlay.h"

namespace {

int32_t g_atlas_page_size = 2048;

}  // namespace

void gfx_render_frame(const int32_t *, const float *, const uint8_t *) {}

int32_t gfx_set_atlas_page_size(int32_t size) {
    bool power_of_two = size > 0 && (size & (size - 1)) == 0;
    if (!power_of_two || size < 256 || size > 4096) return 0;
    g_atlas_page_size = size;
    return 1;
}

bool perf_overlay_enabled(void) {
    return false;
}

void perf_overlay_record_durations(uint64_t, uint64_t) {}
