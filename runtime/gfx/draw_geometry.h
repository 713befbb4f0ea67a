// The renderer's arithmetic: clip rectangles, the source region of a
// sprite in raster texels, and the four corners of a scaled and rotated
// sprite quad. No SDL calls.
#pragma once

#include <SDL3/SDL_pixels.h>
#include <SDL3/SDL_rect.h>

#include <cstdint>

#include "runtime/gfx/display_math.h"

// A clip rect intersected with the logical bounds and, when given, its
// parent on the clip stack.
FloatRect clip_intersect(FloatRect rect, float bounds_width, float bounds_height, const FloatRect *parent);

// The integer clip SDL gets: floor of the position, ceiling of the size. A
// position or size that is not finite gives an empty clip, which hides
// everything rather than reaching an undefined conversion.
SDL_Rect clip_to_pixels(FloatRect clip);

// The source region {left, top, width, height} in raster texels of a
// sprite of logical size lw x lh baked at rw x rh; source width and height
// 0 mean the whole sprite. False when it cannot be mapped.
bool map_sprite_source(float lw, float lh, float rw, float rh, const float source[4], FloatRect *mapped);

// Corners of one sprite instance's quad (top-left, top-right,
// bottom-right, bottom-left), scaled and rotated about (x + ox, y + oy).
// `instance` holds the thirteen floats x, y, w, h, source x, y, w, h,
// origin x, y, scale x, y, rotation.
void sprite_quad_corners(const float instance[13], SDL_FPoint corners[4]);

// A sprite colour word 0xRRGGBBAA as four floats 0 to 1.
SDL_FColor colour_of_word(int32_t word);

// Four floats {x, y, w, h} as a rectangle.
inline FloatRect to_rect(const float *f) {
    return {f[0], f[1], f[2], f[3]};
}

// Whether the first `n` floats are all finite.
bool all_finite(const float *f, int n);
