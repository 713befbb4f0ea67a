// Drawing and measuring text spans.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/gfx/font_rebuild.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/window_presentation.h"

namespace {

// A pen this far out, in atlas pixels, is beyond any window; stb_truetype
// and SDL turn glyph positions into ints, which it could overflow.
constexpr float kPenLimit = 1073741824.0f;

// A colour component as a modulation byte, converted like every guest colour.
uint8_t modulation(float component) {
    return colour_byte(component);
}

// NaN fails both comparisons and so counts as out of range; a pen at exactly the limit still
// passes.
bool pen_in_range(float x, float y) {
    return std::fabs(x) <= kPenLimit && std::fabs(y) <= kPenLimit;
}

// Copies one baked glyph quad from the atlas to logical units.
void copy_glyph(SDL_Renderer *renderer, const FontSlot &slot, const stbtt_aligned_quad &q) {
    float side = static_cast<float>(slot.atlas_side);
    // The quad's s and t are fractions of the atlas side, so multiplying by the side gives texel
    // positions again.
    SDL_FRect source = {std::trunc(side * q.s0), std::trunc(side * q.t0), std::trunc((q.s1 - q.s0) * side),
                        std::trunc((q.t1 - q.t0) * side)};
    float ratio = slot.pixel_ratio;
    // Quad corners are in atlas pixels. With a pixel ratio of 2, a quad from x 10 to 24 lands at
    // logical x 5 with width 7.
    SDL_FRect target = {q.x0 / ratio, q.y0 / ratio, (q.x1 - q.x0) / ratio, (q.y1 - q.y0) / ratio};
    // Glyphs without ink, such as the space, have no area to copy. The negated comparisons also
    // reject NaN sizes.
    if (source.w < 1 || source.h < 1 || !(target.w > 0) || !(target.h > 0)) return;
    SDL_RenderTexture(renderer, slot.atlas, &source, &target);
}

void draw_glyphs(SDL_Renderer *renderer, FontSlot &slot, const uint8_t *bytes, int32_t length, float x, float y) {
    const float start_x = x * slot.pixel_ratio;
    // stb_truetype gives the descent as a negative number, so subtracting it adds height: ascent
    // 800, descent -200, gap 50 at scale 0.02 advance 21 pixels.
    const float line_advance = static_cast<float>(slot.ascent - slot.descent + slot.line_gap) * slot.scale;
    float pen_x = start_x;
    // The caller's y is the top of the line, while baked quads are placed from the baseline, one
    // scaled ascent lower.
    float pen_y = y * slot.pixel_ratio + static_cast<float>(slot.ascent) * slot.scale;
    for (int32_t i = 0; i < length && bytes[i] != 0; i++) {
        uint8_t c = bytes[i];
        if (c == '\n') {
            pen_x = start_x;
            pen_y += line_advance;
            continue;
        }
        if (c < kFirstGlyph || c >= kFirstGlyph + kGlyphCount) continue;  // carriage return included
        if (!pen_in_range(pen_x, pen_y)) {
            // The pen moves by the advance that stbtt_GetBakedQuad would have added, so skipping a
            // glyph does not shift the rest.
            pen_x += slot.glyphs[c - kFirstGlyph].xadvance;
            continue;
        }
        stbtt_aligned_quad quad;
        // This call also moves pen_x past the glyph and leaves pen_y alone.
        stbtt_GetBakedQuad(slot.glyphs, slot.atlas_side, slot.atlas_side, c - kFirstGlyph, &pen_x, &pen_y, &quad, 0);
        copy_glyph(renderer, slot, quad);
    }
}

}  // namespace

void font_draw_text(int32_t font_handle, const uint8_t *bytes, int32_t length, float x, float y, float r, float g,
                    float b, float a) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    FontSlot *slot = font_rebuild_check(font_handle);
    SDL_Renderer *renderer = presentation().renderer;
    if (slot == nullptr || slot->atlas == nullptr || bytes == nullptr || renderer == nullptr) return;
    // Blend mode and modulation belong to the texture, which every span in this font shares, so
    // each call sets them anew.
    SDL_SetTextureBlendMode(slot->atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(slot->atlas, modulation(r), modulation(g), modulation(b));
    SDL_SetTextureAlphaMod(slot->atlas, modulation(a));
    draw_glyphs(renderer, *slot, bytes, length, x, y);
}

float font_text_width(int32_t font_handle, const char *text) {
    const FontSlot *slot = font_rebuild_check(font_handle);
    if (slot == nullptr || text == nullptr) return 0.0f;
    float pen = 0.0f;
    // Reading the text as unsigned bytes keeps values above 127 from turning negative in the range
    // check.
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c != 0; c++) {
        if (*c >= kFirstGlyph && *c < kFirstGlyph + kGlyphCount) pen += slot->glyphs[*c - kFirstGlyph].xadvance;
    }
    return pen / slot->pixel_ratio;
}
