/*
 * Supplies stateless arithmetic for drawing: clip rectangles, the source area of a sprite, its
 * rotated corners and packed colours. Clips are intersected as floats and turned into whole
 * numbers by clip_to_pixels when they are about to go to SDL. map_sprite_source reports unusable
 * input by returning false and leaves its output untouched in that case.
 */
#include "runtime/gfx/draw_geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

FloatRect clip_intersect(FloatRect rect, float bounds_width, float bounds_height, const FloatRect *parent) {
    float x = std::max(rect.x, 0.0f), y = std::max(rect.y, 0.0f);
    float right = std::min(rect.x + rect.w, bounds_width), bottom = std::min(rect.y + rect.h, bounds_height);
    // Rectangles that do not meet get size 0 rather than a negative one.
    float w = right > x ? right - x : 0.0f, h = bottom > y ? bottom - y : 0.0f;
    if (parent != nullptr) {
        right = std::min(x + w, parent->x + parent->w);
        bottom = std::min(y + h, parent->y + parent->h);
        x = std::max(x, parent->x);
        y = std::max(y, parent->y);
        w = right > x ? right - x : 0.0f;
        h = bottom > y ? bottom - y : 0.0f;
    }
    return {x, y, w, h};
}

SDL_Rect clip_to_pixels(FloatRect clip) {
    // Converting NaN or a value beyond the range of int is undefined in C++, so such a clip
    // becomes an empty one.
    auto whole = [](float v) { return std::isfinite(v) && std::fabs(v) < 1e9f; };
    if (!whole(clip.x) || !whole(clip.y) || !whole(clip.w) || !whole(clip.h)) return {0, 0, 0, 0};
    return {static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
            static_cast<int>(std::ceil(std::max(clip.w, 0.0f))), static_cast<int>(std::ceil(std::max(clip.h, 0.0f)))};
}

bool map_sprite_source(float lw, float lh, float rw, float rh, const float source[4], FloatRect *mapped) {
    for (float v : {lw, lh, rw, rh}) {
        if (!std::isfinite(v) || !(v > 0)) return false;
    }
    float sx = source[0], sy = source[1], sw = source[2], sh = source[3];
    // A source of zero size selects the whole raster.
    if (sw == 0 && sh == 0) {
        *mapped = {0, 0, rw, rh};
        return true;
    }
    for (float v : {sx, sy, sw, sh}) {
        if (!std::isfinite(v)) return false;
    }
    if (sx < 0 || sy < 0 || !(sw > 0) || !(sh > 0)) return false;
    float x_end = sx + sw, y_end = sy + sh;
    if (!std::isfinite(x_end) || !std::isfinite(y_end) || x_end > lw || y_end > lh) return false;
    // Edges are scaled rather than sizes, so neighbouring sources that share an edge still share
    // it afterwards. With lw 100 and rw 200, 10 to 30 becomes 20 to 60.
    float left = sx * rw / lw, top = sy * rh / lh, right = x_end * rw / lw, bottom = y_end * rh / lh;
    for (float v : {left, top, right, bottom}) {
        if (!std::isfinite(v)) return false;
    }
    if (!(right - left > 0) || !(bottom - top > 0)) return false;
    *mapped = {left, top, right - left, bottom - top};
    return true;
}

void sprite_quad_corners(const float f[13], SDL_FPoint corners[4]) {
    float x = f[0], y = f[1], w = f[2], h = f[3], ox = f[8], oy = f[9], sx = f[10], sy = f[11];
    float theta = f[12] * 0.017453292f;
    float c = std::cos(theta), s = std::sin(theta);
    const float offsets[4][2] = {{-ox, -oy}, {w - ox, -oy}, {w - ox, h - oy}, {-ox, h - oy}};
    for (int i = 0; i < 4; ++i) {
        float dx = offsets[i][0] * sx, dy = offsets[i][1] * sy;
        // Scales and turns about (ox, oy). A 10 x 10 sprite at 0, 0 with origin 5, 5, scale 1 and
        // 90 degrees moves its first corner from (0, 0) to (10, 0).
        corners[i] = {dx * c - dy * s + x + ox, dx * s + dy * c + y + oy};
    }
}

SDL_FColor colour_of_word(int32_t word) {
    // Unsigned, so the shift brings in zeros even when the top byte, red, makes the word negative.
    uint32_t w = static_cast<uint32_t>(word);
    return {static_cast<float>(w >> 24) / 255.0f, static_cast<float>((w >> 16) & 255) / 255.0f,
            static_cast<float>((w >> 8) & 255) / 255.0f, static_cast<float>(w & 255) / 255.0f};
}

bool all_finite(const float *f, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(f[i])) return false;
    }
    return true;
}
