// The 32-bit pixel format the renderer takes as it is for textures the
// runtime fills itself (atlas pages, font atlases), so SDL uploads them
// without converting through a copy of its own.
#pragma once

#include <SDL3/SDL.h>

// RGBA32 (bytes R, G, B, A) when the renderer takes it, else BGRA32 (bytes
// B, G, R, A) when it takes that, else RGBA32 and SDL converts.
SDL_PixelFormat gfx_native_rgba_format(SDL_Renderer *renderer);
