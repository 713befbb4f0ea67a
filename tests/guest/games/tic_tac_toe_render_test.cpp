// Tic-tac-toe's screen as the draw commands it writes: the gold faces and
// halos of a lit winning line, the pending and rejection rings, faded marks
// while the board clears, and the status card chosen by the state.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/text.h"
#include "guest/games/board/tic_tac_toe.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kTokensSprite = 3;  // fake_kit_atlases' handle of the tokens

class TicTacToeRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        ttt_present_reset();
        scene("000000000", 0, 0, -1);
        ttt_scene_set_viewer(0);
    }
    static void scene(const char *nine, int32_t phase, int32_t current, int32_t winner) {
        for (int32_t row = 0; row < 3; ++row) {
            ttt_scene_set_cell(row, nine[3 * row] - '0', nine[3 * row + 1] - '0', nine[3 * row + 2] - '0');
        }
        board_games::ttt_scene_phase(phase);
        ttt_scene_set_current_seat(current);
        ttt_scene_set_winner(winner);
    }
    static void render() {
        new_frame();
        ttt_render(0, -1, 0, 0);
    }
    // The cells holding a filled rectangle of the palette colour.
    static std::set<int32_t> cells_in_colour(int32_t colour) {
        std::set<int32_t> cells;
        for (const EmittedRect &r : rects()) {
            if (!has_palette_colour(r.r, r.g, r.b, colour)) continue;
            int32_t cell = ttt_hit_cell(r.x + r.w / 2, r.y + r.h / 2);
            if (cell >= 0) cells.insert(cell);
        }
        return cells;
    }
    // Token instances drawn over the grid: (token, cell, size, alpha).
    struct Token {
        int32_t token, cell;
        float size, alpha;
    };
    static std::vector<Token> tokens_on_grid() {
        std::vector<Token> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != kTokensSprite) continue;
            int32_t cell = ttt_hit_cell(s.f[0] + s.f[2] / 2, s.f[1] + s.f[3] / 2);
            if (cell < 0) continue;
            float alpha = static_cast<float>(static_cast<uint8_t>(s.colour & 255)) / 255.0f;
            out.push_back({static_cast<int32_t>(s.f[4] / 256), cell, s.f[2], alpha});
        }
        return out;
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
};

TEST_F(TicTacToeRender, TheLitWinningLineIsGoldWithHalos) {
    scene("111220000", 1, 0, 0);
    render();  // no state accepted yet: the line lights without waiting
    EXPECT_EQ(cells_in_colour(5), (std::set<int32_t>{0, 1, 2}));
    int halos = 0, marks = 0;
    for (const Token &t : tokens_on_grid()) {
        if (t.token == 2) {
            ++halos;
            EXPECT_TRUE(t.cell <= 2) << t.cell;
            EXPECT_NEAR(t.size, 0.96f * 202, 0.01f);
        } else {
            ++marks;
            EXPECT_EQ(t.token, t.cell <= 2 ? 0 : 1) << t.cell;
            EXPECT_NEAR(t.size, 0.82f * 202, 0.01f);
        }
    }
    EXPECT_EQ(halos, 3);
    EXPECT_EQ(marks, 5);
    EXPECT_EQ(cells_in_colour(4).size(), 6u);  // the other faces are cream

    // Once a state was accepted, the line waits for its grow-in to end.
    ttt_present_has_identity = 1;
    ttt_present_win_visible = 0;
    render();
    EXPECT_TRUE(cells_in_colour(5).empty());
    ttt_present_win_visible = 1;
    render();
    EXPECT_EQ(cells_in_colour(5), (std::set<int32_t>{0, 1, 2}));
}

TEST_F(TicTacToeRender, RingsGrowingMarksAndTheClearFade) {
    scene("000010000", 0, 1, -1);
    ttt_present_set_pending(4, 1);
    render();
    EXPECT_EQ(cells_in_colour(2), (std::set<int32_t>{4}));
    EXPECT_TRUE(cells_in_colour(3).empty());
    ttt_present_ack_sequence(1, 1);
    render();
    EXPECT_TRUE(cells_in_colour(2).empty());
    EXPECT_EQ(cells_in_colour(3), (std::set<int32_t>{4}));

    // A mark in its first grow-in stage: half size, alpha 0.45.
    ttt_present_active_cell = 4;
    ttt_present_mark_ticks = 1;
    ttt_present_mark_duration = 18;
    render();
    std::vector<Token> t = tokens_on_grid();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].size, 0.5f * 0.82f * 202, 0.01f);
    EXPECT_NEAR(t[0].alpha, 0.45f, 0.01f);

    ttt_present_mark_ticks = 0;
    ttt_present_clear_ticks = 3;  // every mark fades while the board clears
    render();
    t = tokens_on_grid();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].size, 0.82f * 202, 0.01f);
    EXPECT_NEAR(t[0].alpha, 0.45f, 0.01f);
}

struct StatusCase {
    const char *name;
    int32_t rejection, pending, phase, reentry, current, practice;
    const char *title, *subtitle;
};

TEST_F(TicTacToeRender, StatusCardTakesTheFirstMatchingRow) {
    const StatusCase cases[] = {
        {"refused", 3, 4, 1, 1, 0, 0, "Try another square", "That square can't be used."},
        {"pending", -1, 4, 1, 1, 0, 0, "Placing your mark", "Just a moment..."},
        {"won", -1, -1, 1, 1, 0, 0, "Round over", "See the result card."},
        {"drawn", -1, -1, 2, 0, 0, 0, "Round over", "See the result card."},
        {"new round", -1, -1, 0, 1, 0, 0, "New round!", "Fresh board, same rules."},
        {"the host's turn", -1, -1, 0, 0, 0, 0, "Tap an empty square", "Get three in a row to win."},
        {"a friend's turn", -1, -1, 0, 0, 1, 0, "Friend is choosing", "Watch for their mark."},
        {"the bot's turn", -1, -1, 0, 0, 1, 1, "Bot is choosing", "Watch for their mark."},
    };
    host_game_over(1, true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        ttt_present_rejection_cell = c.rejection;
        ttt_present_pending_cell = c.pending;
        ttt_present_reentry_ticks = c.reentry;
        ui_practice_mode = c.practice;
        scene("000000000", c.phase, c.current, c.phase == 1 ? 0 : -1);
        render();
        EXPECT_TRUE(drew_text(c.title));
        EXPECT_TRUE(drew_text(c.subtitle));
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(1, false);
    scene("111220000", 1, 1, 0);
    render();
    EXPECT_TRUE(drew_text("Round over"));
    EXPECT_FALSE(drew_text("See the result card."));
}

// The friend's phone has left: the card says so and where Back leads, on
// either turn, until the game is over.
TEST_F(TicTacToeRender, AFriendsPhoneLeftIsSaidWithTheWayBack) {
    friends_phone_left_mid_game(1);
    for (int32_t current : {1, 0}) {
        SCOPED_TRACE(current);
        scene("100020000", 0, current, -1);
        render();
        EXPECT_TRUE(drew_text("Friend's phone left"));
        EXPECT_TRUE(drew_text("Back: lobby, seat kept."));
        EXPECT_FALSE(drew_text("Friend is choosing"));
        EXPECT_FALSE(drew_text("Watch for their mark."));
    }
    // Both lines fit the status card's text width (344 less 24 each side)
    // in the fonts it draws them in.
    EXPECT_LE(ui_measure_text(kit::fonts::label, shell::game_shell_departed_title()), 296.0f);
    EXPECT_LE(ui_measure_text(kit::fonts::small, shell::game_shell_departed_hint()), 296.0f);
    scene("111220000", 1, 1, 0);
    render();
    EXPECT_TRUE(drew_text("Round over"));
}

TEST_F(TicTacToeRender, HitCellEdges) {
    const float left = static_cast<float>(ttt_board_left()), top = static_cast<float>(ttt_board_top());
    EXPECT_EQ(left, 670.0f);
    EXPECT_EQ(top, 174.0f);
    EXPECT_EQ(ttt_hit_cell(left + 660, top + 10), -1);
    EXPECT_EQ(ttt_hit_cell(left + 219.9f, top + 10), 0);
    EXPECT_EQ(ttt_hit_cell(left + 220, top + 10), 1);
    EXPECT_EQ(ttt_hit_cell(left, top), 0);
    EXPECT_EQ(ttt_hit_cell(left + 659.9f, top + 659.9f), 8);
    EXPECT_EQ(ttt_hit_cell(left - 0.1f, top), -1);
    EXPECT_EQ(ttt_hit_cell(left, top + 660), -1);
    EXPECT_EQ(ttt_hit_cell(left + 300, top + 450), 7);
    EXPECT_EQ(ttt_practice_exit_hit(40, 12), 0);
}

}  // namespace
}  // namespace guest_test
