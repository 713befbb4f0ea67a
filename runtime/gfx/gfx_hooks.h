// What sprites, atlas pages and hot reload read from graphics start-up and
// presentation: the renderer, whether a window exists, the presentation
// generations and the sprite raster ratio. The setters let a test or a
// benchmark hand in a software renderer without a window; presentation
// keeps the values current in a running program.
#pragma once

#include <cstdint>

struct SDL_Renderer;

// The renderer, or null while graphics have none.
SDL_Renderer *gfx_hook_renderer(void);

// Whether graphics have a window.
bool gfx_hook_window_exists(void);

// The surface generation: 0 while graphics are down, 1 after start-up, one
// more (never 0) after every render-target or device reset.
uint32_t gfx_hook_surface_generation(void);

// The renderer generation, counted like the surface generation.
uint32_t gfx_hook_renderer_generation(void);

// The density generation: 0 until the first display metrics, then one more
// at every change of the display density ratio.
int32_t gfx_hook_density_generation(void);

// The sprite raster ratio num/den (pixels per logical unit); 0/0 until the
// first display metrics, which every user reads as 1/1.
void gfx_hook_sprite_raster_ratio(int64_t *num, int64_t *den);

// Setters for a renderer made without presentation (tests, benchmarks).
void gfx_hooks_set_renderer(SDL_Renderer *renderer, bool window_exists);
void gfx_hooks_set_generations(uint32_t surface_generation, uint32_t renderer_generation);
void gfx_hooks_set_density_generation(int32_t density_generation);
void gfx_hooks_set_sprite_raster_ratio(int64_t num, int64_t den);
