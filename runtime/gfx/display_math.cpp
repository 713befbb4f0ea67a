/*
 * Turns logical, window and drawable sizes into viewports, scales, a safe area and reduced
 * fractions. presentation_metrics builds the record, letterboxing once for the window and once for
 * the drawable; the density and sprite ratios read that record, while the font ratio takes its
 * sizes as arguments. The ratios are chosen with 64-bit integer products rather than float
 * division, so equal proportions reduce to the same fraction and can be compared exactly. No state
 * is kept between calls.
 */
#include "runtime/gfx/display_math.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

Ratio reduced(int64_t num, int64_t den) {
    int64_t divisor = std::gcd(num, den);
    // The gcd is 0 just for 0/0, which is returned as it is instead of being divided by zero.
    if (divisor == 0) return {num, den};
    return {num / divisor, den / divisor};
}

float clampf(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

FloatRect letterbox_viewport(int32_t logical_width, int32_t logical_height, int32_t outer_width,
                             int32_t outer_height) {
    if (logical_width <= 0 || logical_height <= 0 || outer_width <= 0 || outer_height <= 0) return {0, 0, 0, 0};
    float lw = static_cast<float>(logical_width), lh = static_cast<float>(logical_height);
    float ow = static_cast<float>(outer_width), oh = static_cast<float>(outer_height);
    // The smaller scale fits both axes and the other axis gets bars. For 320 x 180 in 1000 x 600,
    // s is 3.125, the size becomes 1000 x 563 after rounding, and y is floor(18.5) = 18.
    float s = std::min(ow / lw, oh / lh);
    float width = std::max(1.0f, std::floor(lw * s + 0.5f));
    float height = std::max(1.0f, std::floor(lh * s + 0.5f));
    return {std::floor((ow - width) * 0.5f), std::floor((oh - height) * 0.5f), width, height};
}

PresentationMetrics presentation_metrics(int32_t logical_width, int32_t logical_height, int32_t native_width,
                                         int32_t native_height, int32_t drawable_width, int32_t drawable_height,
                                         FloatRect safe_area) {
    PresentationMetrics m = {};
    m.logical_width = std::max(1, logical_width);
    m.logical_height = std::max(1, logical_height);
    // Missing sizes fall back from drawable to native to logical, which is at least 1. Both
    // viewports are therefore at least one unit wide and high, and the divisions by v.w and v.h
    // below cannot meet a zero.
    m.native_width = native_width < 1 ? m.logical_width : native_width;
    m.native_height = native_height < 1 ? m.logical_height : native_height;
    m.drawable_width = drawable_width < 1 ? m.native_width : drawable_width;
    m.drawable_height = drawable_height < 1 ? m.native_height : drawable_height;
    m.native_viewport = letterbox_viewport(m.logical_width, m.logical_height, m.native_width, m.native_height);
    m.drawable_viewport = letterbox_viewport(m.logical_width, m.logical_height, m.drawable_width, m.drawable_height);
    float lw = static_cast<float>(m.logical_width), lh = static_cast<float>(m.logical_height);
    m.content_scale = std::min(m.drawable_viewport.w / lw, m.drawable_viewport.h / lh);
    m.raster_scale = clampf(m.content_scale, 1.0f, 8.0f);

    const FloatRect &v = m.native_viewport;
    if (safe_area.w <= 0 || safe_area.h <= 0) {
        safe_area = {0, 0, static_cast<float>(m.native_width), static_cast<float>(m.native_height)};
    }
    // The far corner is clamped no lower than the near one, so a safe area lying wholly in a bar
    // gets size 0, not a negative size. With a viewport at x 100, 800 wide, and a logical width of
    // 400, a safe edge at 140 maps to 40 * 0.5 = 20.
    float x0 = clampf(safe_area.x, v.x, v.x + v.w);
    float y0 = clampf(safe_area.y, v.y, v.y + v.h);
    float x1 = clampf(safe_area.x + safe_area.w, x0, v.x + v.w);
    float y1 = clampf(safe_area.y + safe_area.h, y0, v.y + v.h);
    m.safe = {(x0 - v.x) * (lw / v.w), (y0 - v.y) * (lh / v.h), (x1 - x0) * (lw / v.w), (y1 - y0) * (lh / v.h)};
    return m;
}

Ratio display_density_ratio(const PresentationMetrics &m) {
    int64_t lw = m.logical_width, lh = m.logical_height, dw = m.drawable_width, dh = m.drawable_height;
    if (lw < 1 || lh < 1 || dw < 1 || dh < 1) return {1, 1};
    // Cross-multiplying compares dw/lw with dh/lh without rounding. For 1920 x 1080 over 640 x 480
    // the height is smaller, giving 1080/480 = 9/4.
    int64_t num = dw * lh <= dh * lw ? dw : dh;
    int64_t den = dw * lh <= dh * lw ? lw : lh;
    num = std::min(std::max(num, den), 8 * den);
    return reduced(num, den);
}

Ratio sprite_raster_ratio(const PresentationMetrics &m) {
    int64_t lw = m.logical_width, lh = m.logical_height;
    int64_t vw = static_cast<int64_t>(m.drawable_viewport.w), vh = static_cast<int64_t>(m.drawable_viewport.h);
    if (lw < 1 || lh < 1 || vw < 1 || vh < 1) return {1, 1};
    // Rounding in the letterbox can make the two axes differ slightly: a 1000 x 563 viewport over
    // 320 x 180 gives 563/180, a little above 1000/320.
    bool width_ratio = vh * lw <= lh * vw;
    int64_t num = width_ratio ? vw : vh;
    int64_t den = width_ratio ? lw : lh;
    if (den > num) return {1, 1};
    return reduced(num, den);
}

Ratio font_raster_ratio(int32_t logical_width, int32_t logical_height, int32_t viewport_width,
                        int32_t viewport_height) {
    if (logical_width <= 0 || logical_height <= 0 || viewport_width <= 0 || viewport_height <= 0) return {2, 1};
    int64_t lw = logical_width, lh = logical_height, vw = viewport_width, vh = viewport_height;
    bool height_ratio = vw * lh < lw * vh;
    int64_t num = height_ratio ? vh : vw;
    int64_t den = height_ratio ? lh : lw;
    // A ratio such as 3/2 is raised to 2/1.
    if (num < 2 * den) return {2, 1};
    return reduced(num, den);
}

bool metrics_differ(const PresentationMetrics &a, const PresentationMetrics &b) {
    return a.logical_width != b.logical_width || a.logical_height != b.logical_height ||
           a.native_width != b.native_width || a.native_height != b.native_height ||
           a.drawable_width != b.drawable_width || a.drawable_height != b.drawable_height ||
           !(a.native_viewport == b.native_viewport) || !(a.drawable_viewport == b.drawable_viewport) ||
           !(a.safe == b.safe);
}
