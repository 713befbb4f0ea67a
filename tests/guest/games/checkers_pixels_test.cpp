// Checkers inside the in-game shell as the render entry draws it, with the
// program's real art and fonts, accepted by the runtime's validator and drawn
// by the software renderer: the start, a piece selected, a jump mid-slide, a
// capture the host must make, and the game won. Checked by pixel at squares'
// centres and written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/games/board/checkers.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

using namespace board_games;

// The squares' corner on the design canvas, which is the window here.
constexpr float kLeft = 648, kTop = 152;

class CheckersPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(game_art_checkers::sprite_ref, 0);
        ASSERT_GT(game_art_overlays::sprite_ref, 0);
        game_registry_register_games();
        shell::terminal_flow_reset();
        checkers_present_reset();
        // A room of two, checkers on the playing screen, the host to move.
        set_connected_seats(2);
        room_active_mask = 0b11;
        entry_navigation::route = 1;
        selected_game = 4;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        app::checkers_selected_from = -1;
        checkers_phase = 1;
        checkers_current_seat = 0;
        checkers_winner_seat = -1;
        checkers_forced_piece = -1;
        board("33333333333300000000111111111111");
    }
    // The authoritative board, as 32 digits.
    static void board(const char *squares) {
        for (int32_t s = 0; s < kCheckersSquares; ++s) checkers_board[s] = squares[s] - '0';
    }
    static void stage_board() {
        for (int32_t s = 0; s < kCheckersSquares; ++s) checkers_present_set_staged_square(s, checkers_board[s]);
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    static Rgb8 centre(int32_t square, float dy = 0) {
        return pixel(kLeft + 88.0f * static_cast<float>(checkers_square_column(square)) + 44,
                     kTop + 88.0f * static_cast<float>(checkers_square_row(square)) + 44 + dy);
    }
    // Within 24 of the colour in every channel: a piece's face, drawn from
    // an SVG, is near its kit colour but not exact.
    static bool close_to(Rgb8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 24 && std::abs(p.g - g) <= 24 && std::abs(p.b - b) <= 24;
    }
    static bool blue_piece(Rgb8 p) { return close_to(p, 0x26, 0xc6, 0xda); }
    static bool red_piece(Rgb8 p) { return close_to(p, 0xf5, 0x6c, 0x64); }
};

TEST_F(CheckersPixels, TheStartingBoard) {
    render("checkers-start");
    EXPECT_TRUE(red_piece(centre(5)));
    EXPECT_TRUE(blue_piece(centre(25)));
    EXPECT_TRUE(near(centre(14), 15));                   // an empty playable square
    EXPECT_TRUE(near(pixel(kLeft + 44, kTop + 44), 4));  // a light square
}

TEST_F(CheckersPixels, APieceSelected) {
    app::checkers_selected_from = 21;
    render("checkers-selected");
    EXPECT_TRUE(blue_piece(centre(21, -8)));
    EXPECT_TRUE(blue_piece(centre(22)));
}

TEST_F(CheckersPixels, AJumpMidSlide) {
    // Side 1's man went 9 -> 13 -> 17 and side 0's 21 -> 16; now side 0's
    // man on 22 jumps the one on 17 to 13, shown at tick 5 of 10.
    checkers_board[9] = 0, checkers_board[17] = 3, checkers_board[21] = 0, checkers_board[16] = 1;
    stage_board();
    ASSERT_EQ(checkers_present_ingest_event(2, 0, 1, -1, -1, -1, 0, 0, 0, 0), 1);
    checkers_board[22] = 0, checkers_board[17] = 0, checkers_board[13] = 1;
    stage_board();
    ASSERT_EQ(checkers_present_ingest_event(3, 1, 1, 22, 13, 17 + 32 * 3, 1, 1, 33 + 66, 0), 1);
    checkers_current_seat = 1;
    for (int i = 0; i < 4; ++i) checkers_present_tick();
    render("checkers-mid-slide");
    EXPECT_TRUE(near(centre(22), 15));  // the origin is empty
    // Half-way between 22 (row 5, column 4) and 13 (row 3, column 2), over
    // the jumped man, which waits its turn to fade.
    EXPECT_TRUE(blue_piece(pixel(kLeft + 88 * 3 + 44, kTop + 88 * 4 + 44 - 6)));
}

TEST_F(CheckersPixels, ACaptureTheHostMustMake) {
    board("00200000000000000300001000000400");  // a king each on 2 and 29
    checkers_forced_piece = 22;
    app::checkers_selected_from = 22;
    render("checkers-forced-capture");
    EXPECT_TRUE(blue_piece(centre(22)));
    // The forced marker's glow shows between the piece and the square's edge.
    EXPECT_FALSE(near(centre(22, 38), 15));
    EXPECT_TRUE(near(centre(21, 38), 15));
}

TEST_F(CheckersPixels, TheGameWon) {
    board("00000000000001000000000000000000");
    checkers_phase = 2;
    checkers_winner_seat = 0;
    checkers_current_seat = 1;
    app::lobby = 2;
    render("checkers-game-over");
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the results card over the dimmed game
}

}  // namespace
}  // namespace guest_test
