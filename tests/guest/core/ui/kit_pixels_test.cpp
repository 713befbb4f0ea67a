// The kit on screen: buttons, a player slot, icons, tokens and kit text
// drawn with the real art and fonts, accepted by the runtime's validator and
// drawn by the software renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "render_pixels_fixture.h"

namespace guest_test {
namespace {

struct Box {
    float x, y, w, h, radius;
};

class KitPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(kit::art::discs::sprite_ref, 0);
        ASSERT_GT(kit::fonts::heading, 0);
    }
    void load_resources() override { kit_load(); }
    // Closes the frame, checks the runtime accepts it and draws it.
    void draw() {
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_written_frame();
    }
    // Pixels of the palette colour in a box.
    static int count(int32_t colour, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; y += 2) {
            for (int x = x0; x < x0 + w; x += 2) n += near(pixel(x, y), colour) ? 1 : 0;
        }
        return n;
    }
    // Pixels inside the rounded rectangle `b` (its antialiased rim left out)
    // more than 2 off `expected` on a channel.
    static int uneven_inside(const Box &b, Rgb8 expected) {
        const float r = std::min({b.radius, b.w * 0.5f, b.h * 0.5f});
        const int x0 = static_cast<int>(b.x), y0 = static_cast<int>(b.y);
        const int w = static_cast<int>(std::ceil(b.x + b.w)) - x0, h = static_cast<int>(std::ceil(b.y + b.h)) - y0;
        const std::vector<Rgb8> drawn = region(x0, y0, w, h);
        EXPECT_EQ(drawn.size(), static_cast<size_t>(w * h));
        if (drawn.size() != static_cast<size_t>(w * h)) return -1;
        int uneven = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                // How far the pixel's centre lies outside the rectangle's inner part.
                const float px = x0 + i + 0.5f, py = y0 + j + 0.5f;
                const float dx = std::max({b.x + r - px, 0.0f, px - (b.x + b.w - r)});
                const float dy = std::max({b.y + r - py, 0.0f, py - (b.y + b.h - r)});
                if (std::sqrt(dx * dx + dy * dy) > r - 2) continue;
                const Rgb8 p = drawn[static_cast<size_t>(j * w + i)];
                uneven += std::abs(p.r - expected.r) > 2 || std::abs(p.g - expected.g) > 2 ||
                          std::abs(p.b - expected.b) > 2;
            }
        }
        return uneven;
    }
};

TEST_F(KitPixels, ButtonsIconsTokensAndText) {
    gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
    ui_draw_button(100, 100, 400, 120, 0, 0, 1);   // gold, focused
    ui_draw_button(600, 100, 400, 120, 3, 1, 0);   // coral, pressed
    ui_draw_icon_button(1100, 100, 120, 6, 4, 0);  // dark, person icon
    ui_draw_token(1, 1300, 100, 160, 1);           // seat 1's token, coral as its seat
    ui_draw_text_palette(kit::fonts::title, guest::text_key("Red"), 1500, 100, 4);
    draw();
    EXPECT_TRUE(near(pixel(300, 190), 5));                 // the gold face, under the highlight stripe
    EXPECT_GT(pixel(200, 116).b, pixel(200, 190).b + 40);  // the cream stripe at alpha 0.45 lightens the face
    EXPECT_TRUE(near(pixel(300, 95), 2));                  // the focus ring
    EXPECT_TRUE(near(pixel(95, 160), 2));                  // the ring beside the button
    EXPECT_TRUE(near(pixel(93, 93), 9));                   // the ring's rounded corner leaves the background
    EXPECT_TRUE(near(pixel(800, 200), 3));                 // the coral face, 6 lower when pressed
    EXPECT_TRUE(near(pixel(800, 103), 9));                 // above the moved face: background
    EXPECT_TRUE(near(pixel(1115, 160), 1));                // the dark button's face beside the icon
    EXPECT_GT(count(4, 1131, 131, 58, 58), 50);            // the person icon in its light variant
    EXPECT_TRUE(near(pixel(1380, 120), 3));                // the token's coral body
    EXPECT_GT(count(4, 1500, 100, 200, 100), 100);         // the title text in cream
    EXPECT_EQ(count(4, 1500, 300, 200, 100), 0);
}

TEST_F(KitPixels, PlayerSlots) {
    gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
    ui_draw_player_slot(1, 2);  // occupied: Red
    ui_draw_player_slot(5, 2);  // open
    draw();
    // Slot 1 at (1023, 350, 287, 237): a cream card with a red seat disc.
    EXPECT_TRUE(near(pixel(1040, 560), 4));
    EXPECT_GT(count(3, 1023 + 100, 350 + 30, 87, 40), 100);
    EXPECT_GT(count(0, 1035, 350 + 237 - 76, 263, 56), 20);  // "Red" in colour 0
    // Slot 5 at (1023, 611, 287, 237): an open seat, dark frame, a deep disc.
    EXPECT_TRUE(near(pixel(1040, 700), 9));
    EXPECT_TRUE(near(pixel(1166, 611 + 95 - 30), 1));
    EXPECT_GT(count(7, 1023, 611 + 237 - 70, 287, 50), 50);  // "Open seat"
}

// A translucent rounded rectangle darkens every point inside it alike: its
// bands and corner pieces never overlap nor leave a gap, so no seam shows
// where they meet, whatever the radius (the catalog's dimmed tile, pills
// whose corners meet in the middle, a small radius) or a fractional place.
TEST_F(KitPixels, TranslucentRoundedRectanglesCoverEvenly) {
    const Box boxes[] = {
        {100, 100, 600, 300, 36},          {800, 100, 500, 120, 60},       {1400, 100, 80, 300, 40},
        {100, 500, 700, 200, 17},          {1206.4f, 516, 364.8f, 360, 36}, {900.6f, 450.3f, 250.5f, 99.7f, 30},
    };
    gfx_set_clear_colour(ui_palette_r(4), ui_palette_g(4), ui_palette_b(4), 1);
    for (const Box &b : boxes) ui_draw_rounded_rect(b.x, b.y, b.w, b.h, b.radius, 0, 0.45f);
    draw();
    for (const Box &b : boxes) {
        SCOPED_TRACE(testing::Message() << b.x << ", " << b.y);
        const Rgb8 middle = pixel(b.x + b.w / 2, b.y + b.h / 2);
        EXPECT_FALSE(near(middle, 4));  // dimmed
        EXPECT_FALSE(near(middle, 0));  // not doubled into the dark colour
        EXPECT_EQ(uneven_inside(b, middle), 0);
    }
}

// An opaque rounded rectangle covers every point inside it: no line of what
// lies under it shows between its pieces. A renderer that turns a piece's
// position and size into whole pixels separately leaves a row uncovered where
// two pieces only meet, as a pill's upper and lower halves did at a
// fractional place (every seat card on a 3840 x 2160 screen, drawn 1.92
// times its design size, showed a dark line through its middle).
TEST_F(KitPixels, OpaqueRoundedRectanglesLeaveNoGap) {
    const Box boxes[] = {
        {100, 100, 600, 300, 36},          {800.5f, 100.5f, 500, 79.3f, 39.65f}, {1400, 100.7f, 80, 300, 40},
        {100, 500.7f, 700, 80.6f, 40.3f}, {1206.4f, 516, 364.8f, 360, 36},     {900.6f, 450.3f, 250.5f, 99.7f, 30},
    };
    gfx_set_clear_colour(ui_palette_r(0), ui_palette_g(0), ui_palette_b(0), 1);
    for (const Box &b : boxes) ui_draw_rounded_rect(b.x, b.y, b.w, b.h, b.radius, 4, 1);
    draw();
    for (const Box &b : boxes) {
        SCOPED_TRACE(testing::Message() << b.x << ", " << b.y);
        const Rgb8 middle = pixel(b.x + b.w / 2, b.y + b.h / 2);
        EXPECT_TRUE(near(middle, 4));
        EXPECT_EQ(uneven_inside(b, middle), 0);
    }
}

}  // namespace
}  // namespace guest_test
