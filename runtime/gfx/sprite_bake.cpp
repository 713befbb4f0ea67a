// Bake sizes and the bake of one entry: limits, format by name, decode.
#include "runtime/gfx/sprite_bake.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/gfx/file_time.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/pixel_alpha.h"
#include "runtime/gfx/png_decode.h"
#include "runtime/gfx/png_header.h"
#include "runtime/gfx/sprite_limits.h"
#include "runtime/gfx/svg_rasterizer.h"

namespace {

std::atomic<void (*)(const char *)> g_decoded_hook{nullptr};

// Only the last four characters of the name decide, in any case; the content is not looked at. The
// length test keeps the pointer from going before the start of a short path.
bool named_svg(const char *path) {
    size_t length = strlen(path);
    return length >= 4 && SDL_strcasecmp(path + length - 4, ".svg") == 0;
}

// A NaN must not get through: it would fail the cap comparison in gfx_sprite_raster_size and reach
// the integer cast.
double usable_multiplier(double multiplier) {
    return std::isfinite(multiplier) && multiplier >= 1.0 ? multiplier : 1.0;
}

void log_failed_bake(const char *path, int32_t logical_width, int32_t logical_height, int32_t width, int32_t height) {
    SDL_Log("gfx_load_sprite: failed to bake %s at logical=%dx%d raster=%dx%d", path, logical_width, logical_height,
            width, height);
}

// The product is taken in 64 bits because two sides of 65,536 give 2^32, too much for 32 bits.
bool within_limits(int32_t width, int32_t height) {
    const SpriteLimits &limits = gfx_sprite_limits();
    return width >= 1 && height >= 1 && width <= limits.max_dimension && height <= limits.max_dimension &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= static_cast<uint64_t>(limits.max_pixels);
}

// A raster file's own pixels fitted into the logical size, when the bake
// asked for would enlarge them; false when its size cannot be read or it
// is not enlarged.
bool raster_own_pixels(const char *path, int32_t logical_width, int32_t logical_height,
                       const SpriteBakeSize &size, int32_t *width, int32_t *height) {
    int32_t source_width = 0;
    int32_t source_height = 0;
    if (!png_file_size(path, &source_width, &source_height)) return false;
    // The smaller ratio makes both axes fit the source. A 300x100 file at logical 100x50 has
    // ratios 3 and 2; 2 is taken, which gives 200x100.
    double pixels_per_unit = std::min(static_cast<double>(source_width) / logical_width,
                                      static_cast<double>(source_height) / logical_height);
    int32_t w = static_cast<int32_t>(std::min(std::ceil(logical_width * pixels_per_unit), 65536.0));
    int32_t h = static_cast<int32_t>(std::min(std::ceil(logical_height * pixels_per_unit), 65536.0));
    // Both axes must come out below the required size; an equal one means the bake would not
    // enlarge the file.
    if (w >= size.required_width || h >= size.required_height) return false;
    *width = std::max(w, 1);
    *height = std::max(h, 1);
    return true;
}

// The largest multiplier from 1 to `multiplier` whose bake fits the limits,
// found by halving the interval (the raster size only grows with it).
double largest_fitting_multiplier(int32_t logical_width, int32_t logical_height, double multiplier) {
    // The caller has checked that multiplier 1 fits and the full one does not, so low always fits
    // and high never does. If 3 is the most that fits out of 4, the middle 2.5 raises low, then
    // 3.25 lowers high, then 2.875 raises low again.
    double low = 1.0;
    double high = multiplier;
    for (int step = 0; step < 48; step++) {
        double middle = (low + high) / 2;
        int32_t w = 0;
        int32_t h = 0;
        gfx_sprite_raster_size_now(logical_width, logical_height, middle, &w, &h);
        (within_limits(w, h) ? low : high) = middle;
    }
    // low is returned rather than the last middle, because only low is known to fit.
    return low;
}

bool rasterize_svg(const char *path, int32_t width, int32_t height, uint8_t **pixels, SpriteSourceFacts *facts) {
    if (!svg_rasterize_file(path, width, height, pixels)) {
        fprintf(stderr, "bake_svg_to_rgba_sized: failed to parse %s\n", path);
        return false;
    }
    // The store expects premultiplied pixels, so they are converted in place before the buffer is
    // handed on.
    gfx_premultiply_rgba(*pixels, width, height);
    *facts = SpriteSourceFacts{};
    return true;
}

}  // namespace

int32_t gfx_sprite_raster_size(int32_t length, int64_t num, int64_t den, double multiplier) {
    if (length < 1) return 0;
    // One bad half replaces both, so 3/0 reads as 1/1 and not as 3/1.
    if (num < 1 || den < 1) num = den = 1;
    // Rounding up keeps a partly covered pixel: length 33 at ratio 3/2 and multiplier 1 gives
    // 49.5, so 50.
    double size =
        std::ceil(static_cast<double>(num) * length * usable_multiplier(multiplier) / static_cast<double>(den));
    // The cap is tested while the size is still a double, since casting a value outside the
    // int32_t range is undefined.
    return size > kSpriteMaxRasterSide ? kSpriteMaxRasterSide : static_cast<int32_t>(size);
}

void gfx_sprite_raster_size_now(int32_t logical_width, int32_t logical_height, double multiplier, int32_t *width,
                                int32_t *height) {
    int64_t num = 0;
    int64_t den = 0;
    // The ratio is asked for on every call, so a size follows the ratio in force at that moment
    // and should not be kept across a change.
    gfx_hook_sprite_raster_ratio(&num, &den);
    *width = gfx_sprite_raster_size(logical_width, num, den, multiplier);
    *height = gfx_sprite_raster_size(logical_height, num, den, multiplier);
}

SpriteBakeSize gfx_sprite_bake_size(const char *path, int32_t logical_width, int32_t logical_height,
                                    double multiplier) {
    SpriteBakeSize size = {};
    gfx_sprite_raster_size_now(logical_width, logical_height, multiplier, &size.required_width, &size.required_height);
    size.width = size.required_width;
    size.height = size.required_height;
    // Without a path there is no file to cap against, so the plain required size is returned even
    // when it breaks the limits.
    if (path == nullptr || within_limits(size.width, size.height)) return size;
    int32_t w = 0;
    int32_t h = 0;
    // A raster file's own pixels are tried before the multiplier is lowered. When they also break
    // the limits, or the file's size cannot be read, the code goes on to the multiplier as it does
    // for an SVG.
    if (!named_svg(path) && raster_own_pixels(path, logical_width, logical_height, size, &w, &h) &&
        within_limits(w, h)) {
        size.width = w;
        size.height = h;
        return size;
    }
    // The size at multiplier 1 is the smallest the search may return. If even that breaks the
    // limits there is nothing to search for, and the required size goes back unchanged for
    // gfx_check_sprite_limits to refuse.
    gfx_sprite_raster_size_now(logical_width, logical_height, 1.0, &w, &h);
    if (usable_multiplier(multiplier) > 1.0 && within_limits(w, h)) {
        gfx_sprite_raster_size_now(logical_width, logical_height,
                                   largest_fitting_multiplier(logical_width, logical_height, multiplier),
                                   &size.width, &size.height);
    }
    return size;
}

// Works in local values and leaves the entry unwritten until gfx_store_sprite, so a refused size
// or failed decode returns 0 with the current image intact.
int32_t bake_svg_to_rgba_sized(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height) {
    if (entry == nullptr || path == nullptr) return 0;
    SpriteBakeResult bake = {};
    SpriteBakeSize size = gfx_sprite_bake_size(path, logical_width, logical_height, entry->sampling_multiplier);
    bake.required_width = size.required_width;
    bake.required_height = size.required_height;
    int32_t rw = size.width;
    int32_t rh = size.height;
    if (!gfx_check_sprite_limits(path, rw, rh)) return 0;

    // Taken before the file is read: a change made while the bake runs then
    // still differs from the recorded time, and hot reload picks it up.
    bake.modification_time = gfx_file_mtime_ns(path);

    uint8_t *pixels = nullptr;
    bool baked = named_svg(path) ? rasterize_svg(path, rw, rh, &pixels, &bake.source)
                                 : bake_raster_to_rgba_sized(path, rw, rh, &pixels, &bake.source) != 0;
    if (!baked) {
        log_failed_bake(path, logical_width, logical_height, rw, rh);
        return 0;
    }
    // A raster baked at its own pixels, short of what the screen asks for.
    if (rw < bake.required_width || rh < bake.required_height) bake.source.under_provisioned = bake.source.width > 0;
    // Loaded once into a local, so the null test and the call see the same pointer even if the
    // hook is changed meanwhile.
    if (void (*hook)(const char *) = g_decoded_hook.load()) hook(path);
    // The store takes over the pixels and frees them whether it succeeds or not, so they must not
    // be used or freed after this call.
    return gfx_store_sprite(entry, path, logical_width, logical_height, pixels, rw, rh, bake);
}

// Sizes and checks the entry as bake_svg_to_rgba_sized does, but decodes nothing and changes the
// entry only after every check has passed.
int32_t gfx_sprite_defer_bake(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height) {
    if (entry == nullptr || path == nullptr) return 0;
    SpriteBakeSize size = gfx_sprite_bake_size(path, logical_width, logical_height, entry->sampling_multiplier);
    int32_t rw = size.width;
    int32_t rh = size.height;
    if (!gfx_check_sprite_limits(path, rw, rh)) return 0;
    // Read before the document is opened, for the same reason as in the bake: a later edit still
    // shows as a different time.
    uint64_t modification_time = gfx_file_mtime_ns(path);
    double document_width = 0;
    double document_height = 0;
    // Only success matters here; the document's size is discarded. A raster file is not decoded at
    // this point, so damage in it shows up at the later bake.
    if (named_svg(path) && !svg_document_size(path, &document_width, &document_height)) {
        fprintf(stderr, "bake_svg_to_rgba_sized: failed to parse %s\n", path);
        log_failed_bake(path, logical_width, logical_height, rw, rh);
        return 0;
    }
    entry->logical_width = logical_width;
    entry->logical_height = logical_height;
    entry->modification_time = modification_time;
    // The raster size is left alone, so gfx_sprite_has_image stays false for a new entry until a
    // bake is stored.
    entry->rebake_pending = 1;
    return 1;
}

// Replaces the previous hook; only one is held at a time.
void gfx_sprite_bake_set_decoded_hook(void (*hook)(const char *path)) {
    g_decoded_hook.store(hook);
}
