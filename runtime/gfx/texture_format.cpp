/*
 * Walks the renderer's list of texture formats up to its SDL_PIXELFORMAT_UNKNOWN end mark. RGBA32
 * returns at once while BGRA32 is only noted, so the list's order does not matter.
 */
#include "runtime/gfx/texture_format.h"

SDL_PixelFormat gfx_native_rgba_format(SDL_Renderer *renderer) {
    const auto *formats = static_cast<const SDL_PixelFormat *>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    bool bgra = false;
    // A null list skips the loop and gives RGBA32.
    for (; formats != nullptr && *formats != SDL_PIXELFORMAT_UNKNOWN; formats++) {
        if (*formats == SDL_PIXELFORMAT_RGBA32) return SDL_PIXELFORMAT_RGBA32;
        bgra = bgra || *formats == SDL_PIXELFORMAT_BGRA32;
    }
    return bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
}
