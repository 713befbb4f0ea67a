// What sprites and atlas pages read of presentation. The setters let tests
// and benchmarks drive a software renderer without a window.
#include "runtime/gfx/gfx_hooks.h"

#include "runtime/gfx/presentation_state.h"

namespace {

bool g_window_stand_in;  // a test said a window exists without making one

}  // namespace

SDL_Renderer *gfx_hook_renderer(void) {
    return presentation().renderer;
}

bool gfx_hook_window_exists(void) {
    return presentation().window != nullptr || g_window_stand_in;
}

uint32_t gfx_hook_surface_generation(void) {
    return presentation().surface_generation;
}

uint32_t gfx_hook_renderer_generation(void) {
    return presentation().renderer_generation;
}

int32_t gfx_hook_density_generation(void) {
    return presentation().density_generation;
}

void gfx_hook_sprite_raster_ratio(int64_t *num, int64_t *den) {
    *num = presentation().sprite_raster_ratio.num;
    *den = presentation().sprite_raster_ratio.den;
}

void gfx_hooks_set_renderer(SDL_Renderer *renderer, bool window_exists) {
    presentation().renderer = renderer;
    g_window_stand_in = window_exists && presentation().window == nullptr;
}

void gfx_hooks_set_generations(uint32_t surface_generation, uint32_t renderer_generation) {
    presentation().surface_generation = surface_generation;
    presentation().renderer_generation = renderer_generation;
}

void gfx_hooks_set_density_generation(int32_t density_generation) {
    presentation().density_generation = density_generation;
}

void gfx_hooks_set_sprite_raster_ratio(int64_t num, int64_t den) {
    presentation().sprite_raster_ratio = {num, den};
}
