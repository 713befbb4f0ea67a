// The arithmetic of display metrics: letterboxing the logical area into a
// window or pixel size, the metrics record, and the density ratios that
// decide how large sprites and fonts are baked. No SDL calls.
#pragma once

#include <cstdint>

// A reduced fraction; 0/0 means "not computed yet".
struct Ratio {
    int64_t num;
    int64_t den;
    bool operator==(const Ratio &other) const { return num == other.num && den == other.den; }
};

struct FloatRect {
    float x, y, w, h;
    bool operator==(const FloatRect &other) const {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
};

struct PresentationMetrics {
    int32_t logical_width, logical_height;
    int32_t native_width, native_height;
    int32_t drawable_width, drawable_height;
    FloatRect native_viewport;
    FloatRect drawable_viewport;
    FloatRect safe;  // logical units
    float content_scale;
    float raster_scale;  // content scale clamped to 1 ... 8
};

// The logical area letterboxed into an outer size; all zero when any
// argument is <= 0.
FloatRect letterbox_viewport(int32_t logical_width, int32_t logical_height, int32_t outer_width,
                             int32_t outer_height);

// The metrics record for a logical, native and drawable size and a safe area
// in window units.
PresentationMetrics presentation_metrics(int32_t logical_width, int32_t logical_height, int32_t native_width,
                                         int32_t native_height, int32_t drawable_width, int32_t drawable_height,
                                         FloatRect safe_area);

// Pixels per logical unit of the output, the smaller axis, kept within 1 ... 8.
Ratio display_density_ratio(const PresentationMetrics &metrics);

// Sprite bake ratio: the larger axis of the drawable viewport over the
// logical size, never below 1/1.
Ratio sprite_raster_ratio(const PresentationMetrics &metrics);

// Font bake ratio: the larger axis, never below 2/1 (text stays crisp when
// scaled down).
Ratio font_raster_ratio(int32_t logical_width, int32_t logical_height, int32_t viewport_width,
                        int32_t viewport_height);

// Every field but the two scales compared for exact equality.
bool metrics_differ(const PresentationMetrics &a, const PresentationMetrics &b);
