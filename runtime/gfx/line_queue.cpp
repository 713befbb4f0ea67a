/*
 * Lines collect in a fixed array in call order until the frame draws them in one run, which
 * empties the queue. A null renderer or a clear also empties it, so nothing carries over to the
 * next run. The array and its count are plain globals without a lock.
 */
#include "runtime/gfx/line_queue.h"

#include <cmath>
#include <cstring>

#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/window_presentation.h"

namespace {

struct PendingLine {
    float v[8];
};

PendingLine g_lines[kLineQueueCapacity];
int g_count;

// Covers the four coordinates only; the colour components go through colour_byte instead.
bool position_is_finite(const float *v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

}  // namespace

void line_queue_add(const float line[8]) {
    if (g_count >= kLineQueueCapacity) return;
    memcpy(g_lines[g_count].v, line, sizeof g_lines[g_count].v);
    g_count += 1;
}

int line_queue_size(void) {
    return g_count;
}

void renderer_draw_queued_lines(SDL_Renderer *renderer) {
    // An empty queue returns before the renderer's blend mode is touched.
    if (g_count == 0) return;
    if (renderer != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < g_count; ++i) {
            const float *v = g_lines[i].v;
            // A line at a position that is not finite would reach undefined
            // conversions in the rasteriser; it is left out.
            if (!position_is_finite(v)) continue;
            SDL_SetRenderDrawColor(renderer, colour_byte(v[4]), colour_byte(v[5]), colour_byte(v[6]),
                                   colour_byte(v[7]));
            SDL_RenderLine(renderer, v[0], v[1], v[2], v[3]);
        }
    }
    g_count = 0;
}

void renderer_clear_line_queue(void) {
    g_count = 0;
}
