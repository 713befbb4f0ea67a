// The catalog and the pregame card as the render entry draws them, with the
// program's real art and fonts, accepted by the runtime's validator and drawn
// by the software renderer: checked by pixel at layout-fixed points, and
// written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/game_registry.h"
#include "guest/core/guest_entries.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/core/ui/palette.h"
#include "guest/shell/catalog.h"
#include "guest/shell/pregame.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

struct Rgb8 {
    int r, g, b;
};

class ScreenPixels : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_frame_read();
        app_load_main_resources();
        ASSERT_GT(kit::fonts::heading, 0);
        ASSERT_GT(main_art_ttt::sprite_ref, 0);
        PresentationState &p = presentation();
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
        game_registry_register_games();
        shell::catalog_preview_reset();
        // Hosting, on the catalog, with a fake room of the host and one phone.
        entry_navigation::route = 1;
        app::lobby = 1;
        room_active_mask = 0b11;
        room_connected_count = 2;
        set_connected_seats(2);
    }
    void TearDown() override {
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        KitTest::TearDown();
    }
    // One frame of the render entry, validated and drawn, then saved.
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        ASSERT_EQ(gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32), GFX_ACCEPTED);
        word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;  // draw without presenting
        renderer_reset_frame_queues();
        renderer_draw_frame(gfx_cmd_i32, gfx_cmd_f32, gfx_cmd_u8, 1);
        save(name);
    }
    static void save(const std::string &name) {
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, nullptr);
        ASSERT_NE(shot, nullptr);
        SDL_Surface *rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_BGRA32);
        SDL_DestroySurface(shot);
        ASSERT_NE(rgba, nullptr);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < rgba->h; ++y) {
            const auto *row = static_cast<const uint8_t *>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            pixels.insert(pixels.end(), row, row + 4 * rgba->w);
        }
        std::string folder = std::string(TALVEX_TEST_BUILD_DIR) + "/screen-captures";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(write_png_rgba((folder + "/" + name + ".png").c_str(), rgba->w, rgba->h, pixels.data()), 1);
        SDL_DestroySurface(rgba);
    }
    static Rgb8 pixel(float x, float y) {
        SDL_Rect one = {static_cast<int>(x), static_cast<int>(y), 1, 1};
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
};

// Points of tile n: its face at the bottom middle, the focus ring left of
// it, and its card colour band left of the art.
float tile_x(int32_t n) {
    return shell::catalog_tile_x(n);
}
float tile_y(int32_t n) {
    return shell::catalog_tile_y(n);
}

TEST_F(ScreenPixels, CatalogTilesFocusAndLocks) {
    shell::catalog_preview_press_slot(2);
    shell::catalog_preview_clear_pressed();
    render("catalog-two-seats");
    const float w = shell::catalog_tile_w(), h = shell::catalog_tile_h();
    const int32_t card_colour[10] = {2, 5, 3, 2, 2, 5, 12, 5, 2, 3};
    for (int32_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(near(pixel(tile_x(n) + w / 2, tile_y(n) + h - 14), 4));  // cream face, undimmed
        EXPECT_TRUE(near(pixel(tile_x(n) + 40, tile_y(n) + 100), card_colour[n]));
        EXPECT_EQ(near(pixel(tile_x(n) - 4, tile_y(n) + h / 2), 2), n == 2);  // the focus ring on maze bombers
    }
    EXPECT_TRUE(near(pixel(1540, 53), 1));  // the status pill

    // A third seat locks the two-player games: their faces are dimmed.
    room_active_mask = 0b111;
    room_connected_count = 3;
    set_connected_seats(3);
    render("catalog-three-seats");
    for (int32_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const bool two_player = n == 0 || n == 3 || n == 4 || n == 8;
        EXPECT_EQ(near(pixel(tile_x(n) + w / 2, tile_y(n) + h - 14), 4), !two_player);
        // The lock's dark disc, left of the lock icon on it.
        if (two_player) {
            EXPECT_TRUE(near(pixel(tile_x(n) + w / 2 - 40, tile_y(n) + 0.26f * h + 14), 0));
        }
    }
}

TEST_F(ScreenPixels, PregameCardReadyThenUnavailable) {
    ASSERT_EQ(shell::catalog_request_start(1, 0b11, 2), 1);
    render("pregame-ready");
    EXPECT_TRUE(near(pixel(70, 400), 2));     // the game card's colour band beside the art
    EXPECT_TRUE(near(pixel(1540, 791), 5));   // the "Start!" face
    EXPECT_TRUE(near(pixel(1905, 56), 2));    // the help button's face, help not expanded
    EXPECT_TRUE(near(pixel(748 - 22, 278), 5));  // the first rule's number disc, beside its digit
    // Seats 1 and 2 are at the table in their colours; seat 3's badge is open.
    EXPECT_TRUE(near(pixel(708 + 42, 816 - 30), ui_seat_colour(0)));
    EXPECT_TRUE(near(pixel(708 + 97 + 42, 816 - 30), ui_seat_colour(1)));
    EXPECT_TRUE(near(pixel(708 + 194 + 20, 816), 9));

    // Armed: "Starting..." on the dark face.
    ASSERT_EQ(shell::pregame_arm_start(0b11, 2), 1);
    render("pregame-starting");
    EXPECT_TRUE(near(pixel(1540, 791), 1));

    // A third phone: the card is unavailable and its art faded.
    room_active_mask = 0b111;
    room_connected_count = 3;
    shell::pregame_update_seats(0b111, 3);
    render("pregame-unavailable");
    EXPECT_TRUE(near(pixel(1540, 791), 1));
    EXPECT_TRUE(near(pixel(70, 400), 2));
}

}  // namespace
}  // namespace guest_test
