// PLACEHOLDER: the renderer's per-frame entry until validation and drawing
// are built: a complete version-8 frame gets the frame begin, its clear, the
// performance overlay and the present; any other frame only the frame begin. Listed in
// PLACEHOLDERS.md.
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/window_presentation.h"

namespace {

constexpr int32_t kMagic = 0x47584631;
constexpr int32_t kVersion = 8;

}  // namespace

void gfx_render_frame(const int32_t *words, const float *floats, const uint8_t *) {
    present_frame_begin();
    if (words == nullptr || floats == nullptr) return;
    if (words[0] != kMagic || words[1] != kVersion || !(words[2] & 2)) return;
    perf_overlay_mark_render_start();
    if (words[2] & 1) present_clear(floats[0], floats[1], floats[2], floats[3]);
    perf_overlay_draw(presentation().renderer, presentation().logical_width);
    present_frame();
}
