// The catalog and the pregame card as the render entry draws them, with the
// program's real art and fonts, accepted by the runtime's validator and drawn
// by the software renderer: checked by pixel at layout-fixed points, and
// written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/shell/catalog.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pregame.h"

namespace guest_test {
namespace {

class ScreenPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(kit::fonts::heading, 0);
        ASSERT_GT(main_art_ttt::sprite_ref, 0);
        game_registry_register_games();
        shell::catalog_preview_reset();
        // Hosting, on the catalog, with a fake room of the host and one phone.
        entry_navigation::route = 1;
        app::lobby = 1;
        room_active_mask = 0b11;
        room_connected_count = 2;
        set_connected_seats(2);
    }
    // One frame of the render entry, validated and drawn, then saved.
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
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
            // The dimming is even over the face between the two pills: in
            // its bottom band, its middle and where the two meet.
            const float cx = tile_x(n) + w / 2, bottom = tile_y(n) + h;
            const Rgb8 band = pixel(cx, bottom - 30), seam = pixel(cx, bottom - 39.5f), middle = pixel(cx, bottom - 50);
            EXPECT_LE(std::abs(seam.r - band.r) + std::abs(seam.g - band.g) + std::abs(seam.b - band.b), 3);
            EXPECT_LE(std::abs(seam.r - middle.r) + std::abs(seam.g - middle.g) + std::abs(seam.b - middle.b), 3);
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
    // It keeps its player count pill under the art, and says why over it.
    EXPECT_TRUE(near(pixel(90, 802), 10));
    EXPECT_TRUE(near(pixel(90, 700), 0));
}

// Maze bombers with five in the room, locked; then chess with seats 1 and
// 4, whose start the room refused: the card stays available and says so.
TEST_F(ScreenPixels, PregameCardsThatSayWhy) {
    room_active_mask = 0b11111;
    room_connected_count = 5;
    set_connected_seats(5);
    ASSERT_EQ(shell::catalog_request_start(3, 0b11111, 5), 1);
    ASSERT_EQ(pregame_unavailable, 1);
    render("pregame-maze-five");
    EXPECT_TRUE(near(pixel(90, 802), 10));
    EXPECT_TRUE(near(pixel(90, 700), 0));

    room_active_mask = 0b1001;
    room_connected_count = 2;
    ASSERT_EQ(shell::catalog_request_start(9, 0b1001, 2), 1);
    ASSERT_EQ(shell::pregame_arm_start(0b1001, 2), 1);
    shell::pregame_note_refused(8);
    render("pregame-refused");
    EXPECT_TRUE(near(pixel(1540, 791), 5));  // "Start!" again
    EXPECT_TRUE(near(pixel(90, 700), 0));
}

// Tic-tac-toe's art draws each mark in its seat's colour, as the board
// does: X cyan (seat 0), O coral (seat 1). Points are in the art's own 256
// units: the centre X's crossing, and the right side of the bottom right
// O's ring.
TEST_F(ScreenPixels, TicTacToeArtDrawsXAndOInTheirSeatsColours) {
    struct ArtSquare {
        float x, y, side;
    };
    auto expect_marks_in_seat_colours = [](const ArtSquare &art) {
        auto at = [&art](float u, float v) { return pixel(art.x + art.side * u / 256, art.y + art.side * v / 256); };
        EXPECT_TRUE(near(at(128, 128), ui_seat_colour(0)));
        EXPECT_TRUE(near(at(201.6f, 186), ui_seat_colour(1)));
    };
    render("catalog-tic-tac-toe-art");
    const float w = shell::catalog_tile_w(), h = shell::catalog_tile_h();
    const float side = 0.52f * h - 24;
    {
        SCOPED_TRACE("catalog tile");
        expect_marks_in_seat_colours({tile_x(0) + (w - side) / 2, tile_y(0) + 26, side});
    }
    ASSERT_EQ(shell::catalog_request_start(1, 0b11, 2), 1);
    render("pregame-tic-tac-toe-art");
    SCOPED_TRACE("pregame card");
    expect_marks_in_seat_colours({58 + (584 - 514) / 2.0f, 150 + (574 - 514) / 2.0f, 514});
}

}  // namespace
}  // namespace guest_test
