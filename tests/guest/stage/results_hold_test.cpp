// The hold before the results card. Each room game's presentation says
// when its last move has played out; the card waits for that, then for the
// final position to stand on its own, and a presentation that never
// settles holds it for a bounded wait only. Until the card is due nothing
// of it is drawn and its buttons do nothing, while Escape still leads out.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "core/ui/kit_fixture.h"
#include "guest/app/app_tick_steps.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

using namespace board_games;
using namespace party_games;

constexpr int32_t kLongEnough = 600;  // ticks; longer than any game's final animation

// Each game's presentation brought to a quiet game in play, then offered
// the move that ends the game, through the presentation's own inputs.
struct SettleCase {
    const char *game;
    int32_t game_id;
    void (*in_play)(void);
    void (*last_move)(void);
    bool (*end_shown)(void);  // what the settled presentation shows at the end
};

void ttt_stage(const int32_t (&board)[9]) {
    for (int32_t row = 0; row < 3; ++row) {
        ttt_present_stage_row(row, board[3 * row], board[3 * row + 1], board[3 * row + 2]);
    }
}

const SettleCase kCases[] = {
    {"tic-tac-toe", 1,
     [] {
         ttt_present_reset();
         ttt_stage({1, 2, 0, 2, 1, 0, 0, 0, 0});
         ttt_present_accept(1, 11, 0, 0, -1, 0);
     },
     [] {
         ttt_stage({1, 2, 0, 2, 1, 0, 0, 0, 1});  // X completes the diagonal
         ttt_present_accept(2, 12, 1, 1, 0, 0);
     },
     [] { return ttt_present_win_visible == 1 && ttt_present_result_visible == 1; }},
    {"go fish", 2,
     [] {
         go_fish_present_reset();
         go_fish_present_staged_phase = 1;
         go_fish_present_new_snapshot(1, 11, 0);
     },
     [] {
         go_fish_present_staged_phase = 2;
         go_fish_present_staged_winners = 1;
         go_fish_present_new_snapshot(2, 12, 0);
     },
     [] { return go_fish_present_phase == 2 && go_fish_present_winners == 1; }},
    {"maze bombers", 3,
     [] {
         maze_present_reset();
         maze_present_staged_phase = 1;
         maze_present_apply(1, 11, 0);
     },
     [] {
         maze_present_staged_phase = 2;
         maze_present_staged_winner_mask = 1;
         maze_present_apply(2, 12, 0);
     },
     [] { return maze_present_phase == 2 && maze_present_winner_mask == 1; }},
    {"checkers", 4,
     [] {
         checkers_present_reset();
         checkers_present_set_staged_square(20, 1);
         checkers_present_ingest_event(1, 0, 1, -1, -1, -1, 0, 0, 0, 0);
     },
     [] {
         // The last man steps 20 to 16 and the game ends (phase 2).
         checkers_present_set_staged_square(20, 0);
         checkers_present_set_staged_square(16, 1);
         checkers_present_ingest_event(2, 1, 1, 20, 16, -1, 1, 1, 1 + 66 * 2 + 264, 0);
     },
     [] { return checkers_present_board[16] == 1 && checkers_present_board[20] == 0; }},
    {"naval grid", 5,
     [] {
         naval_present_reset();
         naval_present_take_event(1, 1, 0, -1, -1, 0, 1, 0, -1, 10, 1, 0);
     },
     [] { naval_present_take_event(2, 1, 1, 0, 45, kNavalOutcomeWon, 2, -1, 0, 10, 0, 0); },
     [] { return naval_present_stage == kNavalStageGameOver && naval_present_enemy_remaining == 0; }},
    {"word match", 6,
     [] {
         word_present_reset(0);
         word_present_take_update(1, 1, 0, 5, 0, 0);
     },
     [] { word_present_take_update(2, 1, 1, 5, 7, 1); },  // the fifth round's reveal ends the game
     [] { return word_present_stage == kWordStageOver; }},
    {"sketch guess", 7,
     [] {
         sketch_present_reset(0);
         sketch_present_stage_fields(1, 0, 3, 2, 3, 3, 1, 0, -1, 30, 0, 0, -1, 0, 0, 0);
         sketch_present_apply(1, 11);
     },
     [] {
         sketch_present_stage_fields(3, 0, 3, 2, 3, 3, 1, 0, 2, 0, 0, 0, -1, 0, 1, 0);
         sketch_present_apply(2, 12);
     },
     [] { return sketch_present_stage == kSketchStageGameOver && sketch_present_winners == 1; }},
    {"caption party", 8,
     [] {
         caption_present_reset(0);
         caption_present_stage_fields(3, 0, 7, 3, 3, 1, 0, 7, 7, 0, 1, 3, 0, 0, 0, 0);
         caption_present_stage_authoritative(1, 11);
     },
     [] {
         caption_present_stage_fields(4, 0, 7, 3, 3, 1, 0, 7, 7, 0, 1, 3, 0, 1, 1, 1);
         caption_present_stage_authoritative(2, 12);
     },
     [] { return caption_present_stage == kCaptionStageGameOver && caption_present_winners == 1; }},
    {"chess", 9,
     [] {
         chess_present_reset();
         chess_present_staged_board[4] = 6;    // white king e1
         chess_present_staged_board[0] = 4;    // white rook a1
         chess_present_staged_board[62] = 12;  // black king g8
         chess_present_update(1, 0, 1, 0, -1, -1, -1, 0, -1, 0, 0);
     },
     [] {
         // The rook's mate, a1 to a8.
         chess_present_staged_board[0] = 0;
         chess_present_staged_board[56] = 4;
         chess_present_update(2, 1, 2, 1, 0, 0, 56, 0, -1, 1, 0);
     },
     [] { return chess_present_board[56] == 4 && chess_present_board[0] == 0; }},
    {"overhead rally", 10,
     [] {
         rally_present_reset(0);
         rally_present_accept(1, 1, 5, 1, 0, 0);
         rally_present_car(0, 1, 400, 300, 0, 9, 2, 3, 0, 0);
         rally_present_car(1, 1, 300, 300, 0, 9, 2, 3, 0, 0);
         rally_present_settle();
     },
     [] {
         rally_present_accept(1, 2, 5, 2, 0, 1);
         rally_present_car(0, 1, 420, 300, 0, 9, 3, 0, 0, 0);
         rally_present_car(1, 1, 320, 300, 0, 9, 2, 3, 0, 0);
         rally_present_settle();
     },
     [] { return rally_presentation_phase == 2 && rally_presentation_is_winner(0) == 1; }},
};

int32_t ticks_until_settled(void) {
    for (int32_t tick = 0; tick < kLongEnough; ++tick) {
        if (app_selected_game_presentation_settled() != 0) return tick;
        tick_advance_presentations();
    }
    return -1;
}

using PresentationSettled = GuestCoreTest;

// For every room game: settled in play, not settled while the game's last
// move plays, settled once it has played with the end on screen, and it
// stays so.
TEST_F(PresentationSettled, EachGameSettlesOnceItsLastMoveHasPlayed) {
    for (const SettleCase &c : kCases) {
        SCOPED_TRACE(c.game);
        selected_game = c.game_id;
        c.in_play();
        ASSERT_GE(ticks_until_settled(), 0);
        c.last_move();
        EXPECT_EQ(app_selected_game_presentation_settled(), 0);
        int32_t ticks = ticks_until_settled();
        EXPECT_GT(ticks, 1);  // the last move took some ticks to play
        EXPECT_TRUE(c.end_shown());
        for (int32_t tick = 0; tick < kLongEnough; ++tick) tick_advance_presentations();
        EXPECT_EQ(app_selected_game_presentation_settled(), 1);
    }
}

// The results of a tic-tac-toe won by the host, the shell as the sync
// leaves it.
class ResultsHold : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        shell::terminal_flow_reset();
        ttt_present_reset();
        selected_game = 1;
    }
    static void at_results(void) {
        shell::game_shell_open(1, 1, 0, -1, 1, 1, 2, 2, 0);
        shell::game_shell_set_terminal(1, 1, 1, 1, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    }
    // Hold steps until the card is due: how many it took, or -1.
    static int32_t steps_until_card(void) {
        for (int32_t step = 0; step < 1000; ++step) {
            if (shell::game_shell_results_card_shown() != 0) return step;
            shell::game_shell_results_hold_step();
        }
        return -1;
    }
    static int32_t tap(float x, float y) {
        shell::game_shell_pointer_hit(x, y);
        return shell::game_shell_pointer_input(x, y);
    }
    // A key pressed and released again: the shell does nothing with it.
    static void press_key(int key) {
        runtime_host_frame::keys[key] = 1;
        EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
        runtime_host_frame::keys[key] = 0;
        shell::game_shell_keyboard_input();
    }
};

constexpr float kPlayAgainX = 600, kLobbyX = 1300, kButtonsY = 670;
constexpr int kReturn = 40, kEscape = 41, kSpace = 44;

// Held: nothing of the card is drawn, its buttons and Return/Space do
// nothing, and Escape opens the way back to the lobby. After the hold the
// card is drawn over the dimmed board and its buttons act.
TEST_F(ResultsHold, TheCardWaitsForTheHoldThenOpens) {
    at_results();
    new_frame();
    shell::game_shell_draw_results();
    EXPECT_TRUE(rects().empty());
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(shell::game_shell_results_showing(), 0);
    EXPECT_EQ(shell::game_shell_takes_press(kPlayAgainX, kButtonsY), 0);
    EXPECT_EQ(tap(kPlayAgainX, kButtonsY), 0);
    EXPECT_EQ(tap(kLobbyX, kButtonsY), 0);
    EXPECT_EQ(shell::game_shell_request_rematch(), 0);
    press_key(kReturn);
    press_key(kSpace);
    EXPECT_EQ(game_shell_state::modal, shell::kShellNoModal);
    runtime_host_frame::keys[kEscape] = 1;
    EXPECT_EQ(shell::game_shell_keyboard_input(), shell::kShellOpenResultsDialog);
    runtime_host_frame::keys[kEscape] = 0;
    shell::game_shell_keyboard_input();
    EXPECT_EQ(game_shell_state::modal, shell::kShellResultsModal);
    EXPECT_EQ(shell::game_shell_stay_on_results(), 1);

    // The settled board is held for 90 ticks, and the card then stays.
    EXPECT_EQ(steps_until_card(), 90);
    new_frame();
    shell::game_shell_draw_results();
    EXPECT_TRUE(dimmed());
    EXPECT_FALSE(texts().empty());
    EXPECT_EQ(tap(kPlayAgainX, kButtonsY), shell::kShellRequestRematch);
    EXPECT_EQ(tap(kLobbyX, kButtonsY), shell::kShellOpenResultsDialog);
    ttt_present_mark_ticks = 1;  // a press on the board starts something
    shell::game_shell_results_hold_step();
    EXPECT_EQ(shell::game_shell_results_card_shown(), 1);
}

// The hold counts from the moment the presentation settles; a presentation
// that starts playing again starts the hold again. Reduced motion holds
// briefly.
TEST_F(ResultsHold, TheHoldStartsOnceThePresentationSettles) {
    at_results();
    ttt_present_mark_ticks = 5;  // the winning mark still grows
    for (int32_t step = 0; step < 40; ++step) shell::game_shell_results_hold_step();
    EXPECT_EQ(game_shell_state::results_settled_ticks, 0);
    ttt_present_mark_ticks = 0;
    for (int32_t step = 0; step < 50; ++step) shell::game_shell_results_hold_step();
    ttt_present_win_ticks = 3;  // a late state plays again
    shell::game_shell_results_hold_step();
    ttt_present_win_ticks = 0;
    EXPECT_EQ(steps_until_card(), 90);

    game_shell_state::terminal_active = 0;  // the flow closed: the hold starts over
    shell::game_shell_results_hold_step();
    EXPECT_EQ(game_shell_state::results_wait_ticks, 0);
    EXPECT_EQ(game_shell_state::results_settled_ticks, 0);
    at_results();
    shell::game_shell_set_accessibility(0, 1);
    EXPECT_EQ(steps_until_card(), 20);
}

// A presentation stuck mid-animation holds the card for three seconds and
// then the usual hold, no longer.
TEST_F(ResultsHold, AStuckPresentationStillGetsItsCard) {
    selected_game = 9;
    chess_present_stage = 1;  // a slide that no tick advances
    chess_present_ticks = 1;
    at_results();
    EXPECT_EQ(steps_until_card(), 180 + 90);
    EXPECT_EQ(app_selected_game_presentation_settled(), 0);
}

}  // namespace
}  // namespace guest_test
