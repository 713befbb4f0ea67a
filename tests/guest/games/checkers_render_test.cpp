// Checkers' screen as the draw commands it writes: the squares, the markers,
// the pieces with the selected one lifted, the sliding and the fading one,
// the seat cards' counts and highlight, the status card chosen by the state,
// and the hit test of the host's taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kPiecesSprite = 10;
constexpr int32_t kOverlaysSprite = 11;
constexpr float kLeft = 648, kTop = 152;  // the squares' corner: the board at (632, 136), 16 in

// Side 1's men on 0..11, side 0's on 20..31.
const char *const kStartBoard = "33333333333300000000111111111111";

class CheckersRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        game_art_checkers::sprite_ref = kPiecesSprite, game_art_checkers::columns = 4, game_art_checkers::rows = 1;
        game_art_checkers::cell_width = game_art_checkers::cell_height = 256;
        game_art_overlays::sprite_ref = kOverlaysSprite, game_art_overlays::columns = 4, game_art_overlays::rows = 3;
        game_art_overlays::cell_width = game_art_overlays::cell_height = 256;
        checkers_present_reset();
        scene(kStartBoard, 1, 0, -1, -1);
        checkers_scene_rematch_flags(0, 1);
    }
    // The scene as the application's render stages it, the board as 32 digits.
    static void scene(const char *board, int32_t phase, int32_t current, int32_t forced, int32_t selected,
                      int32_t winner = -1) {
        for (int32_t square = 0; square < kCheckersSquares; ++square)
            checkers_scene_set_square(square, board[square] - '0');
        checkers_scene_set(phase, current, winner, forced, 0, selected, 0);
    }
    static void render() {
        new_frame();
        board_games::checkers_scene_draw(0);  // the scene's draw counter shares the name
    }
    static float corner_x(int32_t square) { return kLeft + 88.0f * static_cast<float>(checkers_square_column(square)); }
    static float corner_y(int32_t square) { return kTop + 88.0f * static_cast<float>(checkers_square_row(square)); }

    struct Cell {
        int32_t cell;
        float x, y, size;
        int32_t alpha;
    };
    // The cells drawn from one atlas, in order.
    static std::vector<Cell> cells_of(int32_t sprite) {
        std::vector<Cell> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != sprite) continue;
            int32_t cell = static_cast<int32_t>(s.f[4] / 256) + 4 * static_cast<int32_t>(s.f[5] / 256);
            out.push_back({cell, s.f[0], s.f[1], s.f[2], static_cast<uint8_t>(s.colour & 255)});
        }
        return out;
    }
    // The piece drawn with its top-left corner at the square's piece spot
    // (lifted by `lift`), or nullptr.
    static const Cell *piece_at(const std::vector<Cell> &pieces, int32_t square, float lift = 0) {
        for (const Cell &p : pieces) {
            if (std::abs(p.x - (corner_x(square) + 8.8f)) < 0.01f &&
                std::abs(p.y - (corner_y(square) + 8.8f - lift)) < 0.01f) {
                return &p;
            }
        }
        return nullptr;
    }
    // Squares under the overlay cells drawn, as (cell, square).
    static std::set<std::pair<int32_t, int32_t>> markers() {
        std::set<std::pair<int32_t, int32_t>> out;
        for (const Cell &c : cells_of(kOverlaysSprite)) {
            EXPECT_FLOAT_EQ(c.size, 88.0f);
            out.insert({c.cell, checkers_board_hit_test(c.x + 44, c.y + 44)});
        }
        return out;
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    // The digits drawn in the heading font on a seat's row of the left
    // panel, left to right.
    static std::string seat_count(int32_t seat) {
        float top = 236.0f + 104.0f * static_cast<float>(seat);
        std::vector<EmittedText> digits;
        for (const EmittedText &t : texts()) {
            if (t.font == kit::fonts::heading && t.x < 440 && t.y >= top && t.y < top + 88) digits.push_back(t);
        }
        std::sort(digits.begin(), digits.end(), [](const EmittedText &a, const EmittedText &b) { return a.x < b.x; });
        std::string out;
        for (const EmittedText &t : digits) out += t.text;
        return out;
    }
    // A seat's card is highlighted: the kit rings it in gold, 6 outside.
    static bool seat_highlighted(int32_t seat) {
        float top = 236.0f + 104.0f * static_cast<float>(seat);
        for (const EmittedRect &r : rects()) {
            if (r.x < 440 && r.y >= top - 6 && r.y < top + 94 && has_palette_colour(r.r, r.g, r.b, 5)) return true;
        }
        return false;
    }
};

TEST_F(CheckersRender, SquaresAlternateAndPiecesSitInTheirSquares) {
    render();
    int32_t dark = 0, light = 0;
    for (const EmittedRect &r : rects()) {
        if (r.w != 88 || r.h != 88) continue;
        int32_t column = static_cast<int32_t>((r.x - kLeft) / 88), row = static_cast<int32_t>((r.y - kTop) / 88);
        ASSERT_EQ(r.x, kLeft + 88.0f * static_cast<float>(column));
        ASSERT_EQ(r.y, kTop + 88.0f * static_cast<float>(row));
        bool playable = (row + column) % 2 != 0;
        EXPECT_TRUE(has_palette_colour(r.r, r.g, r.b, playable ? 15 : 4)) << row << "," << column;
        EXPECT_EQ(r.a, 1.0f);
        (playable ? dark : light) += 1;
    }
    EXPECT_EQ(dark, 32);
    EXPECT_EQ(light, 32);

    std::vector<Cell> pieces = cells_of(kPiecesSprite);
    ASSERT_EQ(pieces.size(), 24u);
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        const Cell *p = piece_at(pieces, square);
        if (square >= 12 && square < 20) {
            EXPECT_EQ(p, nullptr) << square;
            continue;
        }
        ASSERT_NE(p, nullptr) << square;
        EXPECT_EQ(p->cell, square < 12 ? 2 : 0) << square;  // cell = piece code - 1
        EXPECT_NEAR(p->size, 70.4f, 0.001f);
        EXPECT_EQ(p->alpha, 255);
    }
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(seat_count(0), "12");
    EXPECT_EQ(seat_count(1), "12");
    EXPECT_TRUE(seat_highlighted(0));
    EXPECT_FALSE(seat_highlighted(1));
}

TEST_F(CheckersRender, TheSelectedPieceIsLiftedAndTheForcedOneMarked) {
    scene("00000000032000000000000004000000", 1, 0, -1, 10);
    render();
    std::vector<Cell> pieces = cells_of(kPiecesSprite);
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_NE(piece_at(pieces, 10, 8), nullptr);  // 8 higher
    EXPECT_EQ(piece_at(pieces, 10, 8)->cell, 1);
    EXPECT_NE(piece_at(pieces, 9), nullptr);
    EXPECT_EQ(piece_at(pieces, 25)->cell, 3);
    EXPECT_EQ(markers(), (std::set<std::pair<int32_t, int32_t>>{{2, 10}}));
    EXPECT_EQ(seat_count(0), "1");
    EXPECT_EQ(seat_count(1), "2");

    // The forced piece takes its own marker only, also when it is selected.
    scene("00000000032000000000000004000000", 1, 0, 10, 10);
    render();
    EXPECT_EQ(markers(), (std::set<std::pair<int32_t, int32_t>>{{3, 10}}));
    scene("00000000032000000000000004000000", 1, 0, 10, 9);
    render();
    EXPECT_EQ(markers(), (std::set<std::pair<int32_t, int32_t>>{{3, 10}, {2, 9}}));
}

TEST_F(CheckersRender, TheSlidingPieceMovesByItsProgressAndTheJumpedOneFades) {
    // Side 0's man on 22 jumps side 1's on 17 to 13, then the bot is to move.
    const char *before = "00000000000000000300001000000000";
    const char *after = "00000000000001000000000000000000";
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        checkers_present_set_staged_square(square, before[square] - '0');
    }
    ASSERT_EQ(checkers_present_ingest_event(2, 0, 1, -1, -1, -1, 0, 0, 0, 0), 1);
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        checkers_present_set_staged_square(square, after[square] - '0');
    }
    const int32_t post = 0 + 33 * 1 + 66 * 1 + 264 * 0;
    ASSERT_EQ(checkers_present_ingest_event(3, 1, 1, 22, 13, 17 + 32 * 3, 1, 1, post, 0), 1);
    scene(after, 1, 1, -1, -1);
    for (int i = 0; i < 3; ++i) checkers_present_tick();  // ticks 4 of 10: p = 0.4
    render();
    std::vector<Cell> pieces = cells_of(kPiecesSprite);
    ASSERT_EQ(pieces.size(), 2u);  // the jumped man, and the slider off its origin
    EXPECT_NE(piece_at(pieces, 17), nullptr);
    EXPECT_EQ(piece_at(pieces, 22), nullptr);
    const Cell &slider = pieces.back();
    EXPECT_EQ(slider.cell, 0);
    EXPECT_NEAR(slider.x, corner_x(22) + (corner_x(13) - corner_x(22)) * 0.4f + 8.8f, 0.001f);
    EXPECT_NEAR(slider.y, corner_y(22) + (corner_y(13) - corner_y(22)) * 0.4f + 8.8f - 6, 0.001f);
    EXPECT_EQ(markers(), (std::set<std::pair<int32_t, int32_t>>{{2, 13}}));  // the target
    // The viewer's own move shows, as it plays, the seat it passed the turn to.
    EXPECT_FALSE(seat_highlighted(0));
    EXPECT_TRUE(seat_highlighted(1));

    for (int i = 0; i < 7; ++i) checkers_present_tick();
    ASSERT_EQ(checkers_present_stage, kCheckersStageFade);
    render();
    pieces = cells_of(kPiecesSprite);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(piece_at(pieces, 17)->alpha, 150);
    EXPECT_EQ(piece_at(pieces, 13)->alpha, 255);
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(seat_count(1), "1");
}

struct StatusCase {
    const char *name;
    int32_t phase, current, forced, selected, winner, ready, practice;
    const char *title, *text;
};

TEST_F(CheckersRender, StatusCardFollowsTheCase) {
    const StatusCase cases[] = {
        {"not started", 1, 0, -1, -1, -1, 0, 0, "Waiting for a friend", "Starts when both join."},
        {"won", 2, 1, -1, -1, 0, 1, 0, "Game over", "See the result card."},
        {"lost", 2, 0, -1, -1, 1, 1, 0, "Game over", "See the result card."},
        {"drawn", 3, 0, -1, -1, -1, 1, 0, "Game over", "See the result card."},
        {"a friend moves", 1, 1, -1, -1, -1, 1, 0, "Friend is moving", "Watch the board."},
        {"the bot moves", 1, 1, -1, -1, -1, 1, 1, "Bot is moving", "Watch the board."},
        {"jump again", 1, 0, 13, 13, -1, 1, 0, "Keep jumping!", "Same piece jumps again."},
        {"must capture", 1, 0, 13, -1, -1, 1, 0, "You must capture", "Tap the highlighted piece."},
        {"pick a piece", 1, 0, -1, -1, -1, 1, 0, "Pick a piece", "Tap a blue piece."},
        {"pick a square", 1, 0, -1, 22, -1, 1, 0, "Pick a square", "Tap where it should go."},
    };
    host_game_over(4, true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        scene(kStartBoard, c.phase, c.current, c.forced, c.selected, c.winner);
        checkers_scene_rematch_flags(0, c.ready);
        ui_practice_mode = c.practice;
        render();
        EXPECT_TRUE(drew_text(c.title));
        EXPECT_TRUE(drew_text(c.text));
        // A seat card is lit only while the game is in play.
        EXPECT_EQ(seat_highlighted(c.current), c.phase == 1);
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(4, false);
    scene(kStartBoard, 2, 1, -1, -1, 0);
    render();
    EXPECT_TRUE(drew_text("Game over"));
    EXPECT_FALSE(drew_text("See the result card."));
}

TEST_F(CheckersRender, AFriendsPhoneLeftIsSaidWithTheWayBack) {
    friends_phone_left_mid_game(4);
    for (int32_t current : {1, 0}) {
        SCOPED_TRACE(current);
        scene(kStartBoard, 1, current, -1, -1);
        render();
        EXPECT_TRUE(drew_text("Friend's phone left"));
        EXPECT_TRUE(drew_text("Back: lobby, seat kept."));
        EXPECT_FALSE(drew_text("Friend is moving"));
    }
    scene(kStartBoard, 2, 1, -1, -1, 0);
    render();
    EXPECT_TRUE(drew_text("Game over"));
}

TEST_F(CheckersRender, HitTestEdges) {
    struct Hit {
        float x, y;
        int32_t square;
    };
    const Hit hits[] = {
        {kLeft, kTop, -1},                // row 0, column 0: a light square
        {kLeft + 88, kTop, 0},            // row 0, column 1
        {kLeft + 703.9f, kTop + 10, 3},   // row 0, column 7
        {kLeft + 704, kTop + 10, -1},     // the right edge is outside
        {kLeft + 10, kTop + 703.9f, 28},  // row 7, column 0
        {kLeft + 10, kTop + 704, -1},     // the bottom edge is outside
        {kLeft - 0.1f, kTop + 100, -1},
        {kLeft + 100, kTop - 0.1f, -1},
        {kLeft + 88 * 2 + 1, kTop + 88 * 5 + 87.9f, 21},  // row 5, column 2
        {kLeft + 88 * 7 + 1, kTop + 88 * 6 + 1, 27},      // row 6, column 7
    };
    for (const Hit &h : hits) EXPECT_EQ(checkers_board_hit_test(h.x, h.y), h.square) << h.x << "," << h.y;
    EXPECT_EQ(checkers_practice_exit_hit(), 0);
}

}  // namespace
}  // namespace guest_test
