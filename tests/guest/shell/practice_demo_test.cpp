// Solo practice and the quick demo on the real session and the real
// tic-tac-toe, tick by tick through the guest's entries with a fake room
// server: rounds and seeds, the bots' clocks, the demo bot's table and its
// one-tick answer, play again, failed starts, and the fresh session each
// mode opens (no phone left bound to a seat, every presentation reset).
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/shell/net_session.h"
#include "guest/shell/practice.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/solo_demo.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/terminal_flow.h"
#include "race_game.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

using namespace shell;

class LocalModes : public GuestCoreTest {
protected:
    FakeRoom room;

    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) app_tick();
    }
    static int32_t marks(int32_t mark) {
        int32_t n = 0;
        for (int32_t cell = 0; cell < 9; ++cell) n += tic_tac_toe::board[cell] == mark ? 1 : 0;
        return n;
    }
    // Route 4 opened from the home screen and a tic-tac-toe round started.
    void practise_tic_tac_toe(void) {
        entry_navigation::route = 4;
        practice_enter();
        app_start_game(1);
        ASSERT_EQ(app::last_result, 0);
        ASSERT_EQ(app::game_started, 1);
        ASSERT_EQ(tic_tac_toe::phase, 1);
        shell::game_shell_sync_host_view();  // the start's frame draws the new game in its shell
    }
    void start_demo(void) {
        entry_navigation::route = 3;
        app_start_solo_demo();
        ASSERT_EQ(app::last_result, 0);
        ASSERT_EQ(app::lobby, 2);
        shell::game_shell_sync_host_view();  // the start's frame draws the new game in its shell
    }
    // Pointer slot 0 in the host buffers the tick reads, on a design-sized
    // display.
    static void host_pointer(float x, float y, bool down, bool pressed, bool released) {
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_i32[7] = 1;
        host_i32[545] = down ? 1 : 0;
        host_i32[546] = pressed ? 1 : 0;
        host_i32[547] = released ? 1 : 0;
        host_f32[0] = x;
        host_f32[1] = y;
    }
    // The host's click at a design point: pressed in one tick, released in
    // the next.
    void host_click(float x, float y) {
        host_pointer(x, y, true, true, false);
        app_tick();
        host_pointer(x, y, false, false, true);
        app_tick();
        host_pointer(x, y, false, false, false);
    }
    // The host's tap on a cell.
    void host_tap(int32_t cell) {
        host_click(670.0f + 220.0f * static_cast<float>(cell % 3) + 110.0f,
                   174.0f + 220.0f * static_cast<float>(cell / 3) + 110.0f);
    }
    void phone_joins(int32_t connection) {
        room.message(connection, phone_envelope(1, session::session_epoch, 0, -1, 1));
        app_tick();
    }
};

TEST_F(LocalModes, PracticeEntersALocalOnlySessionWithTheBot) {
    entry_navigation::route = 4;
    ttt_present_last_revision = 99;
    chess_present_last_revision = 99;
    go_fish_present_last_revision = 99;
    go_fish_view_has_last_good = 1;
    rally_presentation_tick_id = 99;
    practice_enter();
    // Every game's presentation starts over with the new session, also those
    // that a new session's game resets leave alone (chess, overhead rally);
    // fresh_session_test.cpp shows each game take the new session's first
    // view.
    EXPECT_EQ(ttt_present_last_revision, -1);
    EXPECT_EQ(chess_present_last_revision, -1);
    EXPECT_EQ(go_fish_present_last_revision, -1);
    EXPECT_EQ(go_fish_view_has_last_good, 0);
    EXPECT_EQ(rally_presentation_tick_id, -1);
    EXPECT_EQ(ui_practice_mode, 1);
    EXPECT_EQ(practice_active, 1);
    EXPECT_EQ(practice_round, 0);
    EXPECT_EQ(network_session_local_only, 1);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(session::seats::client_id[0], 1);
    EXPECT_EQ(session::seats::client_id[1], 2);
    EXPECT_EQ(session::seats::stable_handle[1], 2);
    // A phone is not served in practice.
    room.message(5, phone_envelope(1, session::session_epoch, 0, -1, 1));
    net_poll_event();
    EXPECT_TRUE(room.take_sent().empty());
    // Not practising, or not a room game: 8.
    EXPECT_EQ(practice_start_round(11), 8);
    EXPECT_EQ(practice_start_round(0), 8);
    practice_active = 0;
    EXPECT_EQ(practice_start_round(1), 8);
}

// Rounds start with the seeds round x 17 + 777; round 10000 is followed by 1.
TEST_F(LocalModes, PracticeSeedsFollowTheRounds) {
    install_race_game(kRaceGameId);
    entry_navigation::route = 4;
    practice_enter();
    race_log_clear();
    app_start_game(kRaceGameId);
    ASSERT_EQ(app::last_result, 0);
    app_start_game(kRaceGameId);
    ASSERT_EQ(app::last_result, 0);
    practice_round = 10000;
    app_start_game(kRaceGameId);
    ASSERT_EQ(app::last_result, 0);
    std::vector<int32_t> seeds;
    for (const RaceStart &start : race_log().starts) seeds.push_back(start.seed);
    EXPECT_EQ(seeds, (std::vector<int32_t>{794, 811, 794}));
    EXPECT_EQ(practice_round, 1);
    EXPECT_EQ(race_log().starts.back().mask, 0b11);  // the host and the bot play
}

// The board bot acts on every 30th tick of the clock, and neither the clock
// nor the bot moves while the session is paused or ended.
TEST_F(LocalModes, PracticeBotMovesOncePerThirtyTicksAndRestsWhilePaused) {
    practise_tic_tac_toe();
    ASSERT_EQ(session_seat_place_ttt_cell(0, 4), 0);
    for (int32_t i = 0; i < 29; ++i) practice_tick();
    EXPECT_EQ(marks(2), 0);
    practice_tick();
    EXPECT_EQ(marks(2), 1);
    EXPECT_EQ(tic_tac_toe::current_seat, 0);

    ASSERT_EQ(session_seat_place_ttt_cell(0, 8), 0);
    const int32_t clock = practice_ticks;
    for (int32_t *halt : {&session::paused, &session::session_ended}) {
        *halt = 1;
        for (int32_t i = 0; i < 60; ++i) practice_tick();
        practice_board_bot_step();
        EXPECT_EQ(marks(2), 1);
        EXPECT_EQ(practice_ticks, clock);
        *halt = 0;
    }
    for (int32_t i = 0; i < 30; ++i) practice_tick();
    EXPECT_EQ(marks(2), 2);
}

// Through the guest's tick: the round's start tick already counts, so the
// bot's answer lands 30 ticks after the host's move at the soonest.
TEST_F(LocalModes, PracticeAnswersAtLeastHalfASecondLater) {
    practise_tic_tac_toe();
    host_tap(0);
    ASSERT_EQ(tic_tac_toe::board[0], 1);
    int32_t waited = 0;
    while (marks(2) == 0 && waited < 60) {
        app_tick();
        ++waited;
    }
    EXPECT_EQ(marks(2), 1);
    EXPECT_GE(waited, 28);  // two of the 30 were the host's press and release ticks
    EXPECT_EQ(tic_tac_toe::board[4], 2);
}

TEST_F(LocalModes, PracticeExitRestoresNetworkPlay) {
    practise_tic_tac_toe();
    EXPECT_EQ(practice_exit(), 1);
    EXPECT_EQ(practice_active, 0);
    EXPECT_EQ(ui_practice_mode, 0);
    EXPECT_EQ(network_session_local_only, 0);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(session::seats::assigned[0], 1);
    EXPECT_EQ(session::seats::assigned[1], 0);
    phone_joins(5);
    EXPECT_FALSE(room.take_sent().empty());
    EXPECT_EQ(session::seats::assigned[1], 1);
}

// Maze bombers' row taking the bot's inputs with a scripted result.
std::vector<GameCommand> bot_inputs;
int32_t bot_input_result = 0;

int32_t scripted_bot_input(const GameCommand &command) {
    bot_inputs.push_back(command);
    return bot_input_result;
}

// The action bots act on every 6th call, once per lockstep turn; a refused
// input is tried again at the next 6th call with the turn then current.
TEST_F(LocalModes, ActionBotSubmitsEverySixthCallOncePerTurn) {
    open_test_room(2);
    GameContractRow row = *game_contract_row(3);
    row.moves[0] = GameMove{6, scripted_bot_input};
    game_contract_replace(row);
    bot_inputs.clear();
    selected_game = 3;
    lockstep::session_epoch = 1;
    ASSERT_EQ(party_games::maze_start(1, 3, 2), 1);  // the bot at (7, 1) heads left for the crates
    lockstep::next_commit_turn = 30;
    practice_reset_action();

    bot_input_result = 6;  // refused: tried again six calls later
    for (int32_t call = 1; call <= 12; ++call) practice_action_step();
    ASSERT_EQ(bot_inputs.size(), 2u);
    EXPECT_EQ(bot_inputs[0].seat, 1);
    EXPECT_EQ(bot_inputs[0].arg0, 30);
    EXPECT_EQ(bot_inputs[0].arg1, 4);
    EXPECT_EQ(practice_action_last_turn, -1);

    bot_input_result = 0;  // accepted once, then nothing until the turn moves on
    for (int32_t call = 1; call <= 18; ++call) practice_action_step();
    EXPECT_EQ(bot_inputs.size(), 3u);
    EXPECT_EQ(practice_action_last_turn, 30);
    lockstep::next_commit_turn = 31;
    for (int32_t call = 1; call <= 6; ++call) practice_action_step();
    ASSERT_EQ(bot_inputs.size(), 4u);
    EXPECT_EQ(bot_inputs[3].arg0, 31);
    EXPECT_EQ(practice_action_ticks, 0);
}

struct BotCase {
    const char *what;
    int32_t board[9];
    int32_t cell;
};

TEST_F(LocalModes, DemoBotTable) {
    const BotCase cases[] = {
        {"win before block", {2, 2, 0, 1, 1, 0, 0, 0, 1}, 2},
        {"lower of two wins", {2, 0, 2, 1, 2, 1, 0, 1, 1}, 1},
        {"block", {1, 1, 0, 0, 2, 0, 0, 0, 0}, 2},
        {"corner 0 after the host's centre", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0},
        {"centre after a corner", {0, 0, 0, 0, 0, 0, 0, 0, 1}, 4},
        {"next free corner", {2, 0, 0, 0, 1, 0, 0, 0, 1}, 2},
        {"first free edge", {1, 2, 1, 0, 1, 0, 2, 1, 2}, 3},
        {"full board", {1, 2, 1, 1, 2, 2, 2, 1, 1}, -1},
    };
    solo_demo::active = 1;
    selected_game = 1;
    tic_tac_toe::phase = 1;
    tic_tac_toe::current_seat = 1;
    for (const BotCase &c : cases) {
        for (int32_t cell = 0; cell < 9; ++cell) tic_tac_toe::board[cell] = c.board[cell];
        EXPECT_EQ(solo_demo_ttt_move(), c.cell) << c.what;
    }
    tic_tac_toe::current_seat = 0;
    EXPECT_EQ(solo_demo_ttt_move(), -1);
    EXPECT_EQ(solo_demo_corner_cell(7), 8);
    EXPECT_EQ(solo_demo_edge_cell(-1), 7);
    tic_tac_toe::board[3] = 0;
    EXPECT_EQ(solo_demo_ttt_completes_line(9, 1), 0);
    EXPECT_EQ(solo_demo_ttt_completes_line(0, 1), 0);  // taken
}

// The host's tap is applied late in one tick, the bot answers early in the
// next, and then waits for the revision to change.
TEST_F(LocalModes, DemoBotAnswersOneTickAfterTheHost) {
    start_demo();
    EXPECT_EQ(solo_demo::active, 1);
    EXPECT_EQ(session::seats::client_id[1], 2);
    ticks(3);
    EXPECT_EQ(marks(2), 0);
    host_tap(4);
    EXPECT_EQ(tic_tac_toe::board[4], 1);
    EXPECT_EQ(marks(2), 0);
    app_tick();
    EXPECT_EQ(tic_tac_toe::board[0], 2);
    const int32_t bot_revision = solo_demo::last_ai_revision;
    EXPECT_EQ(solo_demo::last_ai_result, 0);
    EXPECT_LT(bot_revision, session::revision);
    ticks(3);
    EXPECT_EQ(solo_demo::last_ai_revision, bot_revision);
    EXPECT_EQ(marks(2), 1);
}

// The host wins with a fork (0, 8, 6, 7); play again is refused before the
// results and starts a fresh board once they show.
TEST_F(LocalModes, DemoWonByTheHostThenPlayedAgain) {
    start_demo();
    host_tap(0);
    EXPECT_EQ(solo_demo_restart(), 12);  // not at the results: nothing changes
    EXPECT_EQ(tic_tac_toe::board[0], 1);
    for (int32_t cell : {8, 6, 7}) {
        app_tick();
        host_tap(cell);
    }
    ticks(2);
    EXPECT_EQ(tic_tac_toe::board[4], 2);
    EXPECT_EQ(tic_tac_toe::board[2], 2);
    EXPECT_EQ(tic_tac_toe::board[3], 2);
    EXPECT_NE(tic_tac_toe::phase, 1);
    ASSERT_EQ(app::lobby, 3);
    EXPECT_EQ(solo_demo_restart(), 0);
    EXPECT_EQ(solo_demo::last_ai_revision, -1);
    EXPECT_EQ(marks(1) + marks(2), 0);
    EXPECT_EQ(tic_tac_toe::phase, 1);
}

// At the results the navigation keys are the shell's: Left closes nothing,
// and Escape asks "Back to the home screen?", whose "Go home" ends the demo
// and shows the home screen, so the next entry (practice here) is not
// cancelled by a demo left running.
TEST_F(LocalModes, DemoLeftAtTheResultsEndsAndPracticeFollows) {
    start_demo();
    host_tap(0);
    for (int32_t cell : {8, 6, 7}) {
        app_tick();
        host_tap(cell);
    }
    app_tick();
    ASSERT_EQ(app::lobby, 3);
    for (int32_t key : {80, 41}) {  // Left, then Escape, each held for two ticks
        host_i32[32 + key] = 1;
        ticks(2);
        host_i32[32 + key] = 0;
        app_tick();
        EXPECT_EQ(solo_demo::active, 1) << key;
        EXPECT_EQ(entry_navigation::route, 3) << key;
    }
    EXPECT_EQ(game_shell_state::modal, 3);
    host_click(1224, 630);  // "Go home"
    app_tick();
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(solo_demo::active, 0);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(shell::terminal_flow_is_open(), 0);
    entry_navigation::route = 4;
    practice_enter();
    app_tick();
    EXPECT_EQ(entry_navigation::route, 4);
    EXPECT_EQ(app::lobby, 1);
}

TEST_F(LocalModes, DemoEndReopensTheHostSession) {
    EXPECT_EQ(solo_demo_end(), 7);  // none runs
    start_demo();
    const int32_t epoch = session::session_epoch;
    app_return_to_lobby();
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(solo_demo::active, 0);
    EXPECT_EQ(session::session_epoch, epoch + 1);
    EXPECT_EQ(session::seats::assigned[1], 0);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(app::lobby, 0);
}

// A start refused by the game stops the demo and leaves the host at home
// with the host's seat only.
TEST_F(LocalModes, FailedDemoStartGoesHome) {
    install_race_game(1);
    race_log().start_answer = 0;
    entry_navigation::route = 3;
    app_start_solo_demo();
    EXPECT_NE(app::last_result, 0);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(solo_demo::active, 0);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(session::seats::assigned[0], 1);
    EXPECT_EQ(session::seats::assigned[1], 0);
    EXPECT_EQ(selected_game, 0);
}

// A phone seated at the home screen keeps no seat in the demo's session: it
// is sent nothing while the demo runs, and the bot's seat is not its own.
// After the demo the room's session has it back in its seat, where a phone
// joining next does not go, and its disconnect lets go of that seat alone.
TEST_F(LocalModes, PhoneJoinedAtHomeGetsNothingDuringTheDemo) {
    phone_joins(5);
    ASSERT_FALSE(room.take_sent().empty());
    ASSERT_EQ(network_session_connection_seats[1], 5);
    start_demo();
    EXPECT_EQ(network_session_connection_seats[1], -1);
    host_tap(4);
    ticks(3);
    ASSERT_EQ(marks(2), 1);
    EXPECT_TRUE(room.take_sent().empty());
    app_return_to_lobby();
    EXPECT_EQ(network_session_connection_seats[1], 5);
    EXPECT_EQ(session::seats::stable_handle[1], 5);
    phone_joins(6);
    EXPECT_EQ(network_session_connection_seats[2], 6);
    room.take_sent();
    room.disconnect(5);
    app_tick();
    EXPECT_EQ(session::seats::connected[1], 0);
    EXPECT_EQ(session::seats::connected[2], 1);
}

// Practice after the demo starts on a fresh board: the presentation, left at
// the demo's higher revision, is reset with the new session and takes the
// round's low revisions.
TEST_F(LocalModes, PracticeAfterTheDemoShowsAFreshBoard) {
    start_demo();
    for (int32_t cell : {0, 8}) {
        host_tap(cell);
        app_tick();
    }
    const int32_t demo_revision = ttt_present_last_revision;
    ASSERT_GT(demo_revision, 2);
    app_return_to_lobby();
    practise_tic_tac_toe();
    ASSERT_LT(session::revision, demo_revision);
    app_tick();
    EXPECT_EQ(ttt_present_last_revision, session::revision);
    for (int32_t cell = 0; cell < 9; ++cell) EXPECT_EQ(ttt_present_board[cell], 0) << cell;
    host_tap(4);
    EXPECT_EQ(ttt_present_board[4], 1);
}

// Practice's "Play again" after a draw, a win and a loss starts the next
// round of the same game: the settled result is closed, a fresh board with
// the host to move in the in-game shell, the host's seat "You" and the bot's
// "Bot", and the host's first tap places its mark.
TEST_F(LocalModes, PracticePlayAgainStartsTheNextRoundWhateverTheResult) {
    struct Case {
        const char *result;
        std::vector<int32_t> cells;  // host and bot in turn, the host first
    };
    const Case cases[] = {
        {"draw", {0, 4, 8, 2, 6, 3, 5, 7, 1}},
        {"win", {0, 3, 1, 4, 2}},
        {"loss", {0, 3, 1, 4, 8, 5}},
    };
    practise_tic_tac_toe();
    for (const Case &c : cases) {
        for (size_t i = 0; i < c.cells.size(); ++i) {
            ASSERT_EQ(session_seat_place_ttt_cell(static_cast<int32_t>(i % 2), c.cells[i]), 0) << c.result;
        }
        app_tick();
        ASSERT_EQ(app::lobby, 3) << c.result;
        ASSERT_EQ(terminal_flow_phase(), 1) << c.result;
        const int32_t round = practice_round;
        tick_until_results_card();
        host_click(800, 670);  // "Play again"
        EXPECT_EQ(terminal_flow_is_open(), 0) << c.result;
        EXPECT_EQ(practice_round, round + 1) << c.result;
        EXPECT_EQ(app::game_started, 1) << c.result;
        EXPECT_EQ(app::lobby, 2) << c.result;
        EXPECT_EQ(tic_tac_toe::phase, 1) << c.result;
        EXPECT_EQ(marks(1) + marks(2), 0) << c.result;
        app_tick();  // the shell follows at the next sync
        EXPECT_EQ(game_shell_state::active, 1) << c.result;
        EXPECT_EQ(game_shell_state::status, 1) << c.result;
        EXPECT_EQ(game_shell_state::viewer_seat, 0) << c.result;
        EXPECT_EQ(ui_seat_label_key(0, game_shell_state::viewer_seat), guest::text_key("You")) << c.result;
        EXPECT_EQ(ui_seat_label_key(1, game_shell_state::viewer_seat), guest::text_key("Bot")) << c.result;
        host_tap(4);
        EXPECT_EQ(tic_tac_toe::board[4], 1) << c.result;
        ASSERT_EQ(session_seat_select_game(0, 1), 0);  // the next case starts from an empty board
        ASSERT_EQ(session_seat_start(0, 794), 0);
    }
}

// Sketch guess played to its end in practice, then "Play again": the frame
// drawn right after the click is the new match (its first round, its full
// clock, no word revealed), never an empty screen nor the last match's word.
TEST_F(LocalModes, PracticeSketchGuessPlayAgainShowsTheNewMatchAtOnce) {
    entry_navigation::route = 4;
    practice_enter();
    app_start_game(7);
    ASSERT_EQ(app::game_started, 1);
    for (int32_t tick = 0; tick < 20000 && sketch_guess_phase != 3; ++tick) app_tick();
    ASSERT_EQ(sketch_guess_phase, 3);
    tick_until_results_card();
    ASSERT_EQ(game_shell_results_card_shown(), 1);
    host_click(800, 670);  // "Play again"
    ASSERT_EQ(sketch_guess_phase, 1);
    ASSERT_EQ(sketch_guess_round_index, 0);
    // What the render entry draws next.
    ASSERT_EQ(party_games::sketch_scene_from_present(0), 1);
    EXPECT_EQ(sketch_scene_phase, 1);
    EXPECT_EQ(sketch_scene_round, 1);
    EXPECT_EQ(sketch_scene_seconds, sketch_guess_remaining_seconds);
    EXPECT_EQ(sketch_scene_artist, sketch_guess_artist_seat);
    EXPECT_EQ(sketch_scene_correct_choice, sketch_guess_artist_seat == 0 ? sketch_guess_correct_choice : -1);
}

// A press on a dialog's button over the board is the dialog's alone: the
// cell under it is not marked pending, and the next tap places its mark.
TEST_F(LocalModes, DialogButtonsOverTheBoardLeaveItAlone) {
    struct Case {
        const char *dialog;
        float open_x, open_y;      // the top bar's button that opens it
        float button_x, button_y;  // the button that closes it, over cell 7 or 6
    };
    const Case cases[] = {
        {"How to play, Got it", 1916, 56, 1000, 630},
        {"Leave this game?, Keep playing", 84, 56, 776, 630},
    };
    start_demo();
    for (const Case &c : cases) {
        host_click(c.open_x, c.open_y);
        ASSERT_NE(game_shell_state::modal, 0) << c.dialog;
        ASSERT_GE(ttt_board_hit_test(c.button_x, c.button_y), 0) << c.dialog;
        host_click(c.button_x, c.button_y);
        EXPECT_EQ(game_shell_state::modal, 0) << c.dialog;
        EXPECT_EQ(ttt_present_pending_cell, -1) << c.dialog;
        EXPECT_EQ(marks(1), 0) << c.dialog;
    }
    host_tap(0);
    EXPECT_EQ(tic_tac_toe::board[0], 1);
    EXPECT_EQ(ttt_present_pending_cell, -1);
}

}  // namespace
}  // namespace guest_test
