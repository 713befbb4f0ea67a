#include "runtime/gfx/font_bake.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/gfx/font_table.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/resource_log_switch.h"

namespace {

constexpr int32_t kLargestAtlas = 4096;
constexpr int64_t kLargestRaster = 65536;

// The font raster ratio of the last metrics update; 2/1 before the first.
Ratio font_ratio(void) {
    Ratio ratio = presentation().font_raster_ratio;
    if (ratio.num <= 0 || ratio.den <= 0) return {2, 1};
    return ratio;
}

// ceil(logical x num / den), at most 65,536.
int32_t raster_size(int32_t logical_size, Ratio ratio) {
    if (logical_size >= kLargestRaster) return static_cast<int32_t>(kLargestRaster);
    int64_t raster = (logical_size * ratio.num + ratio.den - 1) / ratio.den;
    return static_cast<int32_t>(std::min(raster, kLargestRaster));
}

int32_t starting_side(float pixel_ratio) {
    if (pixel_ratio <= 1.0f) return 512;
    if (pixel_ratio <= 4.0f) return 1024;
    return 2048;
}

// The coverage bitmap of the glyphs at `raster` pixels in the smallest side,
// from `*side` up to 4,096, that holds them all; null when none does.
uint8_t *bake_coverage(const FontSlot &slot, int32_t raster, int32_t *side, stbtt_bakedchar *glyphs) {
    for (; *side <= kLargestAtlas; *side *= 2) {
        size_t texels = static_cast<size_t>(*side) * static_cast<size_t>(*side);
        uint8_t *coverage = static_cast<uint8_t *>(malloc(texels));
        if (coverage == nullptr) return nullptr;
        if (stbtt_BakeFontBitmap(slot.bytes, slot.font_offset, static_cast<float>(raster), coverage, *side, *side,
                                 kFirstGlyph, kGlyphCount, glyphs) > 0) {
            return coverage;
        }
        free(coverage);
    }
    SDL_Log("talvex_load_font: BakeFontBitmap failed size=%d atlas=%d", raster, kLargestAtlas);
    return nullptr;
}

// The renderer's own format for the atlas: RGBA32 when it takes that, else
// BGRA32 when it takes that. White texels have the same bytes in both, so
// the atlas goes up as it is, without SDL converting it through a copy of
// its own.
SDL_PixelFormat atlas_format(SDL_Renderer *renderer) {
    const auto *formats = static_cast<const SDL_PixelFormat *>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    bool bgra = false;
    for (; formats != nullptr && *formats != SDL_PIXELFORMAT_UNKNOWN; formats++) {
        if (*formats == SDL_PIXELFORMAT_RGBA32) return SDL_PIXELFORMAT_RGBA32;
        bgra = bgra || *formats == SDL_PIXELFORMAT_BGRA32;
    }
    return bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
}

// Uploads the white texels whose alpha is the coverage, a band of rows at a
// time from one small buffer.
bool upload_white_texels(SDL_Texture *texture, const uint8_t *coverage, int32_t side) {
    constexpr int32_t kBandRows = 64;
    int32_t band_rows = std::min(kBandRows, side);
    uint8_t *band = static_cast<uint8_t *>(malloc(static_cast<size_t>(side) * band_rows * 4));
    if (band == nullptr) return false;
    bool uploaded = true;
    for (int32_t y = 0; uploaded && y < side; y += band_rows) {
        int32_t rows = std::min(band_rows, side - y);
        const uint8_t *alpha = coverage + static_cast<size_t>(y) * side;
        for (size_t i = 0; i < static_cast<size_t>(rows) * side; i++) {
            band[i * 4] = band[i * 4 + 1] = band[i * 4 + 2] = 255;
            band[i * 4 + 3] = alpha[i];
        }
        SDL_Rect rect = {0, y, side, rows};
        uploaded = SDL_UpdateTexture(texture, &rect, band, side * 4);
    }
    free(band);
    return uploaded;
}

// White texels whose alpha is the glyph coverage, blended and linearly scaled.
SDL_Texture *atlas_texture(const uint8_t *coverage, int32_t side) {
    SDL_Renderer *renderer = presentation().renderer;
    if (renderer == nullptr) return nullptr;
    SDL_Texture *texture = SDL_CreateTexture(renderer, atlas_format(renderer), SDL_TEXTUREACCESS_STATIC, side, side);
    bool filled = texture != nullptr && upload_white_texels(texture, coverage, side) &&
                  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) &&
                  SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    if (!filled && texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

void log_preparation(int32_t index, bool replaced) {
    if (!gfx_log_resource_preparation()) return;
    const FontSlot &slot = font_slots()[index];
    SDL_Log(
        "Talvex resource preparation: kind=font event=%s handle=%d path=%s logical_size=%d raster_size=%d "
        "atlas=%dx%d source_bytes=%llu density_generation=%d",
        replaced ? "replace" : "initial", font_handle(index), slot.path[0] != '\0' ? slot.path : "<unknown>",
        slot.logical_size, slot.raster_size, slot.atlas_side, slot.atlas_side,
        static_cast<unsigned long long>(slot.length), presentation().density_generation);
}

}  // namespace

bool font_bake(int32_t index) {
    FontSlot &slot = font_slots()[index];
    if (slot.bytes == nullptr || slot.logical_size <= 0) return false;
    int32_t raster = raster_size(slot.logical_size, font_ratio());
    float pixel_ratio = static_cast<float>(raster) / static_cast<float>(slot.logical_size);
    int32_t side = starting_side(pixel_ratio);
    stbtt_bakedchar glyphs[kGlyphCount];
    uint8_t *coverage = bake_coverage(slot, raster, &side, glyphs);
    if (coverage == nullptr) return false;
    SDL_Texture *texture = atlas_texture(coverage, side);
    free(coverage);
    if (texture == nullptr) return false;

    if (slot.atlas != nullptr) SDL_DestroyTexture(slot.atlas);
    bool replaced = slot.baked;
    slot.atlas = texture;
    std::copy(glyphs, glyphs + kGlyphCount, slot.glyphs);
    slot.pixel_ratio = pixel_ratio;
    slot.raster_size = raster;
    slot.atlas_side = side;
    slot.scale = static_cast<float>(raster) / static_cast<float>(slot.ascent - slot.descent);
    slot.baked = true;
    slot.needs_rebake = false;
    slot.surface_generation = presentation().surface_generation;
    slot.renderer_generation = presentation().renderer_generation;
    log_preparation(index, replaced);
    return true;
}
