// Stand-ins for the presentation state until presentation is built: plain
// values that only the setters change. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/gfx_hooks.h"

namespace {

// Setters write these fields and getters read them back unchanged; nothing is derived or checked
// in between.
struct HookState {
    SDL_Renderer *renderer;
    bool window_exists;
    uint32_t surface_generation;
    uint32_t renderer_generation;
    int32_t density_generation;
    // The ratio is kept as the two numbers given, without reducing it or rejecting a zero
    // denominator.
    int64_t ratio_num;
    int64_t ratio_den;
};

// Static storage starts zeroed, so before any setter runs there is no renderer and no window, the
// generations are 0 and the ratio is 0/0.
HookState g_hooks;

}  // namespace

// PLACEHOLDER
SDL_Renderer *gfx_hook_renderer(void) {
    return g_hooks.renderer;
}

// PLACEHOLDER
bool gfx_hook_window_exists(void) {
    return g_hooks.window_exists;
}

// PLACEHOLDER
uint32_t gfx_hook_surface_generation(void) {
    return g_hooks.surface_generation;
}

// PLACEHOLDER
uint32_t gfx_hook_renderer_generation(void) {
    return g_hooks.renderer_generation;
}

// PLACEHOLDER
int32_t gfx_hook_density_generation(void) {
    return g_hooks.density_generation;
}

// PLACEHOLDER
void gfx_hook_sprite_raster_ratio(int64_t *num, int64_t *den) {
    *num = g_hooks.ratio_num;
    *den = g_hooks.ratio_den;
}

// PLACEHOLDER
void gfx_hooks_set_renderer(SDL_Renderer *renderer, bool window_exists) {
    g_hooks.renderer = renderer;
    // The flag is stored independently of the pointer, so a renderer can be set while no window is
    // reported, and the other way round.
    g_hooks.window_exists = window_exists;
}

// PLACEHOLDER
void gfx_hooks_set_generations(uint32_t surface_generation, uint32_t renderer_generation) {
    g_hooks.surface_generation = surface_generation;
    g_hooks.renderer_generation = renderer_generation;
}

// PLACEHOLDER
void gfx_hooks_set_density_generation(int32_t density_generation) {
    g_hooks.density_generation = density_generation;
}

// PLACEHOLDER
void gfx_hooks_set_sprite_raster_ratio(int64_t num, int64_t den) {
    g_hooks.ratio_num = num;
    g_hooks.ratio_den = den;
}
