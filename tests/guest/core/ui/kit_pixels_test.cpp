// The kit on screen: buttons, a player slot, icons, tokens and kit text
// drawn with the real art and fonts, accepted by the runtime's validator and
// drawn by the software renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "kit_fixture.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

struct Rgb8 {
    int r, g, b;
};

class KitPixels : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_frame_read();
        kit_load();
        ASSERT_GT(kit::art::discs::sprite_ref, 0);
        ASSERT_GT(kit::fonts::heading, 0);
        PresentationState &p = presentation();
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
    }
    void TearDown() override {
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        KitTest::TearDown();
    }
    // Closes the frame, checks the runtime accepts it and draws it.
    void draw() {
        ASSERT_EQ(gfx_frame_end(0), 0);
        ASSERT_EQ(gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32), GFX_ACCEPTED);
        word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;  // draw without presenting
        renderer_reset_frame_queues();
        renderer_draw_frame(gfx_cmd_i32, gfx_cmd_f32, gfx_cmd_u8, 1);
    }
    static Rgb8 pixel(int x, int y) {
        SDL_Rect one = {x, y, 1, 1};
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, &one);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        if (shot != nullptr) SDL_ReadSurfacePixel(shot, 0, 0, &r, &g, &b, &a);
        SDL_DestroySurface(shot);
        return {r, g, b};
    }
    static bool near(Rgb8 p, int32_t colour) {
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return std::abs(p.r - byte(ui_palette_r(colour))) <= 3 && std::abs(p.g - byte(ui_palette_g(colour))) <= 3 &&
               std::abs(p.b - byte(ui_palette_b(colour))) <= 3;
    }
    // Pixels of the palette colour in a box.
    static int count(int32_t colour, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; y += 2) {
            for (int x = x0; x < x0 + w; x += 2) n += near(pixel(x, y), colour) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(KitPixels, ButtonsIconsTokensAndText) {
    gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
    ui_draw_button(100, 100, 400, 120, 0, 0, 1);   // gold, focused
    ui_draw_button(600, 100, 400, 120, 3, 1, 0);   // coral, pressed
    ui_draw_icon_button(1100, 100, 120, 6, 4, 0);  // dark, person icon
    ui_draw_token(0, 1300, 100, 160, 1);           // the coral token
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

}  // namespace
}  // namespace guest_test
