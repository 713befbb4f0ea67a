// Fitting a source image into a required pixel size, keeping its aspect
// ratio: the scale and the drawn size, in single precision as both decoders
// compute them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

struct ImageFit {
    float scale;
    int32_t drawn_width, drawn_height;
};

inline int32_t fitted_length(float length, float scale, int32_t limit) {
    float drawn = std::ceil(length * scale);
    if (!(drawn < static_cast<float>(limit))) return limit;
    return std::max(1, static_cast<int32_t>(drawn));
}

// A source of source_width x source_height (both > 0) fitted into width x height.
inline ImageFit fit_image(float source_width, float source_height, int32_t width, int32_t height) {
    float scale = std::min(static_cast<float>(width) / source_width, static_cast<float>(height) / source_height);
    return {scale, fitted_length(source_width, scale, width), fitted_length(source_height, scale, height)};
}
