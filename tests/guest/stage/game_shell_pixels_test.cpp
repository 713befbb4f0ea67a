// Tic-tac-toe inside the in-game shell as the render entry draws it, with
// the program's real art and fonts, accepted by the runtime's validator and
// drawn by the software renderer: the game in play, its help dialog over the
// dimmed game, and the results overlay after the host's win. Checked by
// pixel at layout-fixed points and written to <build>/screen-captures/ to be
// looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "stage/game_shell_fixture.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

class ShellPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        board_games::ttt_present_reset();
        // The quick demo's tic-tac-toe: the host (seat 0) against the bot.
        host_plays_tic_tac_toe();
        entry_navigation::route = 3;
        solo_demo::active = 1;
        // X (the host) on 0 and 4, O (the bot) on 2 and 6.
        const int32_t board[9] = {1, 0, 2, 0, 1, 0, 2, 0, 0};
        for (int i = 0; i < 9; ++i) tic_tac_toe::board[i] = ttt_present_board[i] = board[i];
        tic_tac_toe::move_count = 4;
    }
    static bool drew(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    // One frame of the render entry.
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    // Only the shell's layers, over the bare backdrop and column cards.
    void render_shell_only(const std::string &name) {
        gfx_frame_construction_active = 0;
        gfx_reset_commands();
        gfx_frame_begin();
        shell::game_shell_frame_begin();
        shell::game_shell_update();
        gfx_frame_end(0);
        draw_and_save(name);
    }
};

// An empty cell's cream face (cell 8, bottom right of the board).
constexpr float kEmptyCellX = 1215, kEmptyCellY = 700;
// Another empty cell's face (cell 5, right of the centre), empty at the win.
constexpr float kOpenCellX = 1215, kOpenCellY = 480;

TEST_F(ShellPixels, PlayingThenHelpOverTheDimmedGame) {
    render("ttt-playing");
    EXPECT_TRUE(near(pixel(kEmptyCellX, kEmptyCellY), 4));
    EXPECT_TRUE(near(pixel(kEmptyCellX, 800), 4));
    EXPECT_TRUE(near(pixel(760, 56), 5));  // the turn banner's gold pill: the host's turn
    EXPECT_FALSE(near(pixel(1000, 400), 4));  // no dialog yet

    game_shell_state::modal = 1;
    render("ttt-help-dialog");
    EXPECT_EQ(game_shell_state::modal, 1);  // the sync keeps an open dialog
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the dialog's card
    EXPECT_TRUE(near(pixel(830, 640), 5));   // "Got it"
    EXPECT_FALSE(near(pixel(kEmptyCellX, 800), 4));  // the board below the card is dimmed
}

TEST_F(ShellPixels, TheHostsWinShowsTheResultsOverTheSettledBoard) {
    // X completes the diagonal 0, 4, 8.
    tic_tac_toe::board[8] = ttt_present_board[8] = 1;
    tic_tac_toe::phase = 2;
    tic_tac_toe::winner_seat = 0;
    tic_tac_toe::move_count = 5;
    // First the final position on its own: the results are open, the card
    // waits and nothing dims the board.
    render("ttt-results-held");
    EXPECT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(game_shell_state::terminal_outcome, 1);
    EXPECT_FALSE(near(pixel(1000, 400), 4));
    EXPECT_TRUE(near(pixel(kOpenCellX, kOpenCellY), 4));

    pass_results_hold();
    render("ttt-results");
    EXPECT_TRUE(near(pixel(955, 196), 5));   // the badge's gold disc beside its icon
    EXPECT_FALSE(near(pixel(1000, 100), 5));  // and nothing of it over the top bar's pill
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the card
    EXPECT_TRUE(near(pixel(520, 690), 5));   // "Play again"
    EXPECT_TRUE(near(pixel(1230, 690), 4));  // "Home": the quick demo's way back
    EXPECT_FALSE(near(pixel(kEmptyCellX, 800), 4));  // the settled board below the card is dimmed
    // The keyboard's focus ring, as the catalog's, on "Play again" alone.
    EXPECT_TRUE(near(pixel(484, 670), 2));
    EXPECT_FALSE(near(pixel(1188, 670), 2));
    // The demo leads home, and its card says so.
    EXPECT_TRUE(drew("Play again, or head back home."));
    EXPECT_TRUE(drew("Home"));
    EXPECT_FALSE(drew("Lobby"));

    // The home dialog over the results, opened with the focus on its safe
    // "Stay here".
    ASSERT_EQ(shell::game_shell_open_results_dialog(), 1);
    render("ttt-results-lobby-dialog");
    EXPECT_EQ(game_shell_state::modal, 3);
    EXPECT_TRUE(near(pixel(1060, 640), 5));  // "Go home"
    EXPECT_TRUE(near(pixel(572, 630), 2));
    EXPECT_FALSE(near(pixel(1020, 630), 2));

    // Outside the demo the card's way back is the lobby.
    shell::game_shell_stay_on_results();
    solo_demo::active = 0;
    entry_navigation::route = 1;
    render("ttt-results-room");
    EXPECT_TRUE(drew("Play again, or head back to the lobby."));
    EXPECT_TRUE(drew("Lobby"));
    EXPECT_TRUE(near(pixel(1188, 670), 2));  // back from the dialog, the focus on "Lobby"
}

// Word match's results over five rounds, its private views hidden behind
// the backdrop, with the round, score and rank blocks.
TEST_F(ShellPixels, FiguresRowOfAGameOfRounds) {
    shell::game_shell_open(6, 2, 0, -1, 1, 1, 3, 2, 1);
    shell::game_shell_set_terminal(1, 1, 6, 1, 1, 7, 7, 7, 0, 0, 0, 0, 5, 5, 12, 1, 0);
    pass_results_hold();
    render_shell_only("word-match-results");
    EXPECT_TRUE(near(pixel(955, 196), 5));   // the win badge
    EXPECT_TRUE(near(pixel(600, 516), 10));  // the round block's pill
    EXPECT_TRUE(near(pixel(1400, 516), 10)); // the rank block's pill
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the card above the figures

    // A participant asked to answer a rematch.
    game_shell_state::role = 2;
    game_shell_state::terminal_phase = 2;
    render_shell_only("word-match-rematch-answer");
    EXPECT_TRUE(near(pixel(500, 690), 5));  // "Accept"

    // The host after a decline: nothing to wait for, the lobby is the way on.
    game_shell_state::role = 1;
    game_shell_state::terminal_phase = 5;
    render_shell_only("word-match-rematch-declined");
    EXPECT_TRUE(near(pixel(1230, 690), 5));  // "Lobby", the primary button
    EXPECT_TRUE(near(pixel(600, 690), 4));   // no "Waiting" left of it: the card
}

// Who is ready for a rematch, on the host's card: a tic-tac-toe whose phone
// said it is ready before the host asked (the row in the figures band), a
// word match gathering acceptances (the row under the figures), the same
// paused while a phone reloads, and go fish's seat blocks (ringed).
TEST_F(ShellPixels, TheHostsCardShowsWhoIsReady) {
    constexpr int32_t kGreen = 11, kTan = 10, kCard = 4;
    shell::game_shell_open(1, 1, 0, -1, 1, 1, 2, 2, 0);
    shell::game_shell_set_terminal(1, 1, 1, 1, 1, 3, 3, 3, 2, 2, 0, 0, 0, 0, 0, 0, 0);
    pass_results_hold();
    render_shell_only("ttt-results-phone-ready");
    EXPECT_TRUE(near(pixel(984, 516), kTan));     // the host's chip: waiting
    EXPECT_TRUE(near(pixel(1300, 516), kGreen));  // Red's chip: ready
    EXPECT_TRUE(near(pixel(520, 690), 5));        // "Play again" below, untouched

    shell::game_shell_open(6, 2, 0, -1, 1, 1, 3, 2, 1);
    shell::game_shell_set_terminal(1, 3, 6, 1, 1, 7, 7, 7, 3, 3, 0, 0, 5, 5, 12, 1, 4);
    pass_results_hold();
    render_shell_only("word-match-results-accepting");
    EXPECT_TRUE(near(pixel(600, 500), kTan));     // the round block, at the band's top
    EXPECT_TRUE(near(pixel(826, 568), kGreen));   // the host's chip under it
    EXPECT_TRUE(near(pixel(1142, 568), kGreen));  // Red's
    EXPECT_TRUE(near(pixel(1458, 568), kTan));    // Gold's: waiting
    EXPECT_TRUE(near(pixel(1000, 600), kCard));   // clear of the buttons

    // Eight seats: narrower chips, names without the words, still on the card.
    shell::game_shell_set_terminal(1, 3, 6, 1, 1, 255, 255, 255, 7, 7, 0, 0, 5, 5, 12, 1, 248);
    render_shell_only("word-match-results-eight-seats");
    EXPECT_TRUE(near(pixel(490, 568), kCard));
    EXPECT_TRUE(near(pixel(1510, 568), kCard));
    EXPECT_TRUE(near(pixel(600, 568), kGreen));   // the host's chip
    EXPECT_TRUE(near(pixel(1480, 568), kTan));    // seat 7's: waiting

    // Red's phone reloading: the request paused, the answers still shown.
    shell::game_shell_set_terminal(1, 6, 6, 1, 1, 7, 5, 7, 3, 3, 0, 2, 5, 5, 12, 1, 4);
    render_shell_only("word-match-results-paused-request");
    EXPECT_TRUE(drew("A player disconnected. Rematch is paused safely."));
    EXPECT_TRUE(near(pixel(826, 568), kGreen));   // the host's chip
    EXPECT_TRUE(near(pixel(1142, 568), kGreen));  // Red's, gone for the moment
    EXPECT_TRUE(near(pixel(1458, 568), kTan));    // Gold's: waiting
    EXPECT_TRUE(near(pixel(1000, 600), kCard));   // clear of the buttons

    // The rematch's game refused to start: settled again and saying so, Red
    // and Gold still ready for the host's next request.
    shell::game_shell_set_terminal(1, 1, 6, 1, 1, 7, 7, 7, 6, 6, 0, 5, 5, 5, 12, 1, 1);
    render_shell_only("word-match-results-rematch-refused");
    EXPECT_TRUE(drew("The rematch couldn't start. Play again, or head back to the lobby."));
    EXPECT_TRUE(near(pixel(826, 568), kTan));     // the host's chip: not asked yet
    EXPECT_TRUE(near(pixel(1142, 568), kGreen));  // Red's: ready
    EXPECT_TRUE(near(pixel(1000, 600), kCard));   // clear of the buttons

    shell::game_shell_open(2, 2, 0, -1, 1, 1, 3, 2, 1);
    shell::game_shell_set_terminal(1, 2, 4, 0, 2, 7, 7, 7, 5, 5, 0, 0, 1, 1, 5, 2, 2);
    pass_results_hold();
    render_shell_only("go-fish-results-asked");
    EXPECT_TRUE(near(pixel(583, 516), kGreen));   // the host's block ringed
    EXPECT_TRUE(near(pixel(867, 516), kCard));    // Red's not
    EXPECT_TRUE(near(pixel(1151, 516), kGreen));  // Gold's ringed
}

}  // namespace
}  // namespace guest_test
