// Raster decoding through SDL_image and the nearest-neighbour fit.
#include "runtime/gfx/png_decode.h"

#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/gfx/image_fit.h"
#include "runtime/gfx/pixel_alpha.h"

namespace {

// The decoded image as bytes R, G, B, A; null with its message on failure.
SDL_Surface *decode_rgba(const char *path) {
    SDL_Surface *decoded = IMG_Load(path);
    if (decoded == nullptr) {
        fprintf(stderr, "bake_raster_to_rgba_sized: IMG_Load failed for %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    // The format name lists channels from the highest bits down, so on a little-endian machine the
    // bytes lie in memory as R, G, B, A.
    SDL_Surface *converted = SDL_ConvertSurface(decoded, SDL_PIXELFORMAT_ABGR8888);
    // The loaded surface is released whether or not the conversion worked; the caller owns only
    // the converted one.
    SDL_DestroySurface(decoded);
    if (converted == nullptr) {
        fprintf(stderr, "bake_raster_to_rgba_sized: SDL_ConvertSurface failed for %s: %s\n", path, SDL_GetError());
    }
    return converted;
}

// Maps an output position back to a source pixel: position 5 at scale 2 gives 2.5, so pixel 2.
// `length` must be at least 1, which the caller checks.
int32_t source_index(int32_t position, float scale, int32_t length) {
    float quotient = static_cast<float>(position) / scale;
    // The comparison comes before the cast because converting a float outside the integer range is
    // undefined; too large a quotient takes the last pixel.
    int32_t index = quotient < static_cast<float>(length) ? static_cast<int32_t>(quotient) : length - 1;
    return std::clamp(index, 0, length - 1);
}

// Centres the drawn area in the output. Nothing is bounds-checked, so the fit must not exceed
// width × height.
void copy_nearest(const SDL_Surface *source, const ImageFit &fit, int32_t width, int32_t height, uint8_t *out) {
    int32_t ox = (width - fit.drawn_width) / 2;
    int32_t oy = (height - fit.drawn_height) / 2;
    const uint8_t *base = static_cast<const uint8_t *>(source->pixels);
    for (int32_t y = 0; y < fit.drawn_height; y++) {
        // Rows are stepped by pitch, which may be larger than four bytes per pixel.
        const uint8_t *row = base + static_cast<size_t>(source_index(y, fit.scale, source->h)) * source->pitch;
        uint8_t *target = out + (static_cast<size_t>(oy + y) * width + ox) * 4;
        for (int32_t x = 0; x < fit.drawn_width; x++) {
            memcpy(target + static_cast<size_t>(x) * 4,
                   row + static_cast<size_t>(source_index(x, fit.scale, source->w)) * 4, 4);
        }
    }
}

}  // namespace

int32_t bake_raster_to_rgba_sized(const char *path, int32_t width, int32_t height, uint8_t **pixels,
                                  SpriteSourceFacts *facts) {
    if (path == nullptr || width < 1 || height < 1 || pixels == nullptr || facts == nullptr) return 0;
    SDL_Surface *source = decode_rgba(path);
    if (source == nullptr) return 0;
    int32_t sw = source->w;
    int32_t sh = source->h;
    if (sw < 1 || sh < 1) {
        fprintf(stderr, "bake_raster_to_rgba_sized: invalid raster size %dx%d in %s\n", sw, sh, path);
        SDL_DestroySurface(source);
        return 0;
    }
    // Zeroed memory leaves the border around the drawn area fully transparent.
    uint8_t *out = static_cast<uint8_t *>(SDL_calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
    if (out == nullptr) {
        fprintf(stderr, "bake_raster_to_rgba_sized: OOM allocating %d x %d buffer for %s\n", width, height, path);
        SDL_DestroySurface(source);
        return 0;
    }
    ImageFit fit = fit_image(static_cast<float>(sw), static_cast<float>(sh), width, height);
    copy_nearest(source, fit, width, height, out);
    SDL_DestroySurface(source);
    // Done after the copy, on the output buffer, so the source pixels are read with straight
    // alpha.
    gfx_premultiply_rgba(out, width, height);
    *facts = {sw, sh, fit.scale > 1.0f ? 1 : 0, static_cast<uint64_t>(sw) * static_cast<uint64_t>(sh) * 4};
    *pixels = out;
    // `pixels` and `facts` are written only on success; the caller then owns the buffer, which
    // came from SDL's allocator.
    return 1;
}
