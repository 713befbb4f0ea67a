// Display metrics arithmetic: letterboxing, the metrics record and the three
// density ratios.
#include "runtime/gfx/display_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvex::test {
namespace {

// Checks how logical, output and safe area sizes become viewports, scales and density ratios. The
// table feeds one metrics record per row into the three ratio functions, and the later tests cover
// the safe area, sizes of zero or less, and which fields count as a difference.
struct MetricsCase {
    const char *name;
    int32_t logical_w, logical_h, output_w, output_h;
    FloatRect drawable_viewport;
    float content_scale, raster_scale;
    Ratio density, sprite, font;
};

TEST(DisplayMath, MetricsTable) {
    // In the square window the scale is 1000 / 1280 = 0.78125. The height 562.5 rounds to 563, and
    // the bar of 218.5 is cut to 218. The raster scale stays within 1 to 8, while the sprite ratio
    // follows the full 20 and the font ratio does not drop below 2.
    const std::vector<MetricsCase> cases = {
        {"2x window", 1280, 720, 2560, 1440, {0, 0, 2560, 1440}, 2.0f, 2.0f, {2, 1}, {2, 1}, {2, 1}},
        {"square window", 1280, 720, 1000, 1000, {0, 218, 1000, 563}, 0.78125f, 1.0f, {1, 1}, {1, 1}, {2, 1}},
        {"1.5x output", 2000, 900, 3000, 1500, {0, 75, 3000, 1350}, 1.5f, 1.5f, {3, 2}, {3, 2}, {2, 1}},
        {"20x output", 100, 50, 2000, 1000, {0, 0, 2000, 1000}, 20.0f, 8.0f, {8, 1}, {20, 1}, {20, 1}},
    };
    for (const MetricsCase &c : cases) {
        // The output size is passed for both size pairs, so both viewports must come out equal.
        PresentationMetrics m =
            presentation_metrics(c.logical_w, c.logical_h, c.output_w, c.output_h, c.output_w, c.output_h, {});
        EXPECT_EQ(m.drawable_viewport, c.drawable_viewport) << c.name;
        EXPECT_EQ(m.native_viewport, c.drawable_viewport) << c.name;
        EXPECT_FLOAT_EQ(m.content_scale, c.content_scale) << c.name;
        EXPECT_FLOAT_EQ(m.raster_scale, c.raster_scale) << c.name;
        EXPECT_EQ(display_density_ratio(m), c.density) << c.name;
        EXPECT_EQ(sprite_raster_ratio(m), c.sprite) << c.name;
        Ratio font = font_raster_ratio(m.logical_width, m.logical_height, static_cast<int32_t>(m.drawable_viewport.w),
                                       static_cast<int32_t>(m.drawable_viewport.h));
        EXPECT_EQ(font, c.font) << c.name;
    }
}

// A safe area reaching into the letterbox bar is cut to the content.
TEST(DisplayMath, SafeAreaInLogicalUnits) {
    // The content spans y = 218 to 781, wholly inside the safe area from 40 to 1000, so nothing is
    // lost.
    PresentationMetrics m = presentation_metrics(1280, 720, 1000, 1000, 1000, 1000, {0, 40, 1000, 960});
    EXPECT_EQ(m.safe, (FloatRect{0, 0, 1280, 720}));
    // An empty safe rectangle counts as the whole output.
    PresentationMetrics whole = presentation_metrics(1280, 720, 1280, 720, 1280, 720, {0, 0, 0, 0});
    EXPECT_EQ(whole.safe, (FloatRect{0, 0, 1280, 720}));
    PresentationMetrics notch = presentation_metrics(1000, 500, 2000, 1000, 2000, 1000, {100, 0, 1800, 1000});
    // At scale 2 the inset of 100 becomes 50 and the width 1800 becomes 900.
    EXPECT_EQ(notch.safe, (FloatRect{50, 0, 900, 500}));
}

TEST(DisplayMath, DegenerateSizes) {
    EXPECT_EQ(letterbox_viewport(0, 10, 10, 10), (FloatRect{0, 0, 0, 0}));
    // The height would be 10 / 1000 of a pixel and is raised to 1.
    EXPECT_EQ(letterbox_viewport(1000, 10, 1, 1), (FloatRect{0, 0, 1, 1}));  // at least one pixel
    // Sizes of zero or less are raised to 1, which keeps the divisions defined.
    PresentationMetrics m = presentation_metrics(0, -5, 0, 0, 0, 0, {});
    EXPECT_EQ(m.logical_width, 1);
    EXPECT_EQ(m.native_height, 1);
    EXPECT_EQ(font_raster_ratio(0, 1, 1, 1), (Ratio{2, 1}));
    EXPECT_FALSE(metrics_differ(m, m));
    PresentationMetrics moved = m;
    moved.safe.x += 0.001f;
    EXPECT_TRUE(metrics_differ(m, moved));
    // Undoes the moved safe area, so the scale is the sole difference left.
    moved = m;
    moved.raster_scale = 3;  // the scales follow the viewports and are not compared
    EXPECT_FALSE(metrics_differ(m, moved));
}

}  // namespace
}  // namespace talvex::test
