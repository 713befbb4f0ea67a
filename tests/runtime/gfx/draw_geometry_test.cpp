// Clip and quad arithmetic of the renderer.
#include "runtime/gfx/draw_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talvex::test {
namespace {

// Checks the arithmetic between draw commands and SDL: clips are intersected and rounded to
// pixels, sprite quads are scaled and rotated, source rectangles are mapped to texels, and colour
// words are unpacked. The functions work on plain values, so no renderer is needed.
TEST(DrawGeometry, Clips) {
    EXPECT_EQ(clip_intersect({-10, 5, 30, 10}, 1280, 720, nullptr), (FloatRect{0, 5, 20, 10}));
    EXPECT_EQ(clip_intersect({1270, 0, 30, 10}, 1280, 720, nullptr), (FloatRect{1270, 0, 10, 10}));
    FloatRect parent = {100, 100, 50, 50};
    EXPECT_EQ(clip_intersect({120, 90, 100, 20}, 1280, 720, &parent), (FloatRect{120, 100, 30, 10}));
    // Without overlap the size is zero, not negative, and the position stays inside the parent.
    EXPECT_EQ(clip_intersect({0, 0, 10, 10}, 1280, 720, &parent), (FloatRect{100, 100, 0, 0}));

    // Edges round outwards: x from 10.5 to 13.7 becomes 10 to 14, y from 4.2 to 5.3 becomes 4 to
    // 6.
    SDL_Rect pixels = clip_to_pixels({10.5f, 4.2f, 3.2f, 1.1f});
    EXPECT_EQ((std::vector<int>{pixels.x, pixels.y, pixels.w, pixels.h}), (std::vector<int>{10, 4, 4, 2}));
    pixels = clip_to_pixels({std::nanf(""), 0, 10, 10});
    EXPECT_EQ(pixels.w, 0);  // a wild clip hides everything
    pixels = clip_to_pixels({0, 0, -5, 3e30f});
    EXPECT_EQ(pixels.w, 0);
    EXPECT_EQ(pixels.h, 0);
}

TEST(DrawGeometry, RotationAboutTheCentre) {
    // The origin is (5, 10). Corner 0 lies at (-5, -10) from it, turns to (10, -5) and lands at
    // (15, 5).
    const float instance[13] = {0, 0, 10, 20, 0, 0, 0, 0, 5, 10, 1, 1, 90};
    SDL_FPoint corners[4];
    sprite_quad_corners(instance, corners);
    EXPECT_NEAR(corners[0].x, 15, 1e-4);
    EXPECT_NEAR(corners[0].y, 5, 1e-4);
    EXPECT_NEAR(corners[2].x, -5, 1e-4);
    EXPECT_NEAR(corners[2].y, 15, 1e-4);
    // Scale -1 about the origin at x = 10 takes the right edge from 14 to 6.
    const float mirrored[13] = {10, 10, 4, 2, 0, 0, 0, 0, 0, 0, -1, 1, 0};
    sprite_quad_corners(mirrored, corners);
    EXPECT_FLOAT_EQ(corners[1].x, 6);  // the right edge mirrors to the left
}

TEST(DrawGeometry, SourceMapping) {
    FloatRect mapped;
    const float whole[4] = {0, 0, 0, 0};
    ASSERT_TRUE(map_sprite_source(100, 50, 200, 100, whole, &mapped));
    EXPECT_EQ(mapped, (FloatRect{0, 0, 200, 100}));
    // The texture has twice the sprite's size, so each value doubles.
    const float part[4] = {10, 5, 20, 10};
    ASSERT_TRUE(map_sprite_source(100, 50, 200, 100, part, &mapped));
    EXPECT_EQ(mapped, (FloatRect{20, 10, 40, 20}));
    // 90 + 20 = 110 passes the sprite's width of 100, and the source is refused rather than cut.
    const float past[4] = {90, 0, 20, 10};
    EXPECT_FALSE(map_sprite_source(100, 50, 200, 100, past, &mapped));
    EXPECT_FALSE(map_sprite_source(0, 50, 200, 100, whole, &mapped));
}

TEST(DrawGeometry, ColourWords) {
    // -128 is 0xFFFFFF80: red is the top byte and alpha the lowest, here 128.
    SDL_FColor white_half = colour_of_word(-128);
    EXPECT_FLOAT_EQ(white_half.r, 1);
    EXPECT_FLOAT_EQ(white_half.a, 128.0f / 255.0f);
    SDL_FColor red = colour_of_word(static_cast<int32_t>(0xFF0000FFu));
    EXPECT_FLOAT_EQ(red.g, 0);
    EXPECT_FLOAT_EQ(red.a, 1);
}

}  // namespace
}  // namespace talvex::test
