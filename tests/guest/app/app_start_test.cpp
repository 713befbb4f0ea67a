// Starting a game for the host: the starters' seat requirement, order and
// seed, a refused start that stays in the lobby, the recovery screens of an
// unknown game and a missing seed, practice, and the return to the lobby.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/practice.h"
#include "guest/shell/solo_demo.h"
#include "guest/stage/recovery_flow.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using AppStart = GuestCoreTest;

// The recovery flow shows this failure with this retry limit.
void expect_recovery(int32_t failure, int32_t limit) {
    EXPECT_EQ(recovery_flow::active, 1);
    EXPECT_EQ(recovery_flow::failure, failure);
    EXPECT_EQ(recovery_flow::retry_limit, limit);
}

TEST_F(AppStart, UnknownGameOpensRecoveryNine) {
    for (int32_t game_id : {21, 0, -1, 11}) {
        app::lobby = 1;
        app_start_game(game_id);
        EXPECT_EQ(app::last_result, 8) << game_id;
        EXPECT_EQ(app::game_started, 0) << game_id;
        EXPECT_EQ(app::lobby, 4) << game_id;
        expect_recovery(9, 0);
    }
}

// Games needing two connected seats refuse with one and touch nothing else.
TEST_F(AppStart, TwoSeatGamesRefuseOneSeat) {
    for (int32_t game_id : {3, 4, 5, 9, 10}) {
        set_connected_seats(1);
        app::lobby = 1;
        app::game_started = 0;
        app::last_result = 0;
        app_start_game(game_id);
        EXPECT_EQ(app::last_result, 8) << game_id;
        EXPECT_EQ(app::lobby, 1) << game_id;
        EXPECT_EQ(selected_game, 0) << game_id;
        EXPECT_EQ(recovery_flow::active, 0) << game_id;
    }
}

// The game's own start is the race game's here: the session selects the
// game and starts it for both seats with seed 1.
TEST_F(AppStart, TicTacToeAloneGoesToTheSessionWithSeedOne) {
    open_test_room(2);
    install_race_game(1);
    race_log_clear();
    app::seed_error = 1;
    ttt_present_last_revision = 9;
    app_start_game(1);
    EXPECT_EQ(ttt_present_last_revision, -1);  // the presentation was reset before the start
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(race_log().starts, (std::vector<RaceStart>{{1, 1, 0b11, 2, 1}}));
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(app::seed_error, 0);
}

TEST_F(AppStart, RandomSeedGameStartsWithADrawnSeed) {
    open_test_room(2);
    install_race_game(2);
    race_log_clear();
    go_fish_present_last_revision = 9;
    go_fish_view_valid = 1;
    app_start_game(2);
    ASSERT_EQ(race_log().starts.size(), 1u);
    EXPECT_EQ(race_log().starts[0].game_id, 2);
    EXPECT_GE(race_log().starts[0].seed, 1);
    EXPECT_EQ(app::last_result, 0);
    // Go fish's presentation and host view are reset before the start.
    EXPECT_EQ(go_fish_present_last_revision, -1);
    EXPECT_EQ(go_fish_view_valid, 0);
    EXPECT_GE(app_random_seed(), 1);
    EXPECT_EQ(app_start_with_seed(0, 0), 8);
    EXPECT_EQ(app_start_with_seed(0, -5), 8);
}

// A refused select stops the start: no seed, no steps after. Checkers does
// not fit a room of three (8): the room stays in the lobby, where the
// checkers card says the start was refused, and no recovery screen opens.
TEST_F(AppStart, RefusedSelectStaysInTheLobby) {
    open_test_room(3);
    install_race_game(4);
    race_log_clear();
    app::checkers_selected_from = 5;
    app::lobby = 1;
    app_start_game(4);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(pregame_game_id, 4);
    EXPECT_EQ(pregame_refused_result, 8);
    EXPECT_TRUE(race_log().starts.empty());
    EXPECT_EQ(app::checkers_selected_from, 5);
}

// A start the game refuses still runs the steps after it (the game in
// chess's row refuses: 8), and the selection it made is taken back.
TEST_F(AppStart, RefusedStartStillRunsTheStepsAfter) {
    open_test_room(2);
    install_race_game(9);
    race_log_clear();
    race_log().start_answer = 0;
    app::chess_pending_promotion = 1;
    chess_present_last_revision = 5;
    room_last_game_id = 6;
    app::lobby = 1;
    app_start_game(9);
    EXPECT_EQ(race_log().starts.size(), 1u);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(room_last_game_id, 6);  // chess was never played
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(pregame_game_id, 9);
    EXPECT_EQ(pregame_refused_result, 8);
    EXPECT_EQ(app::chess_pending_promotion, 0);
    EXPECT_EQ(app::chess_selected_from, -1);
    // Chess's presentation is reset, but no position is pushed to it.
    EXPECT_EQ(chess_present_last_revision, -1);
    EXPECT_EQ(chess_present_has_identity, 0);
}

TEST_F(AppStart, SeedFailureOpensRecoveryTenOrResolvesThePendingRetry) {
    app_enter_seed_failure();
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::seed_error, 1);
    EXPECT_EQ(app::lobby, 4);
    expect_recovery(10, 2);

    // A retried start that fails again resolves its ticket: the retry used
    // still counts.
    main_recovery_pending_generation = shell::recovery_flow_retry();
    main_recovery_pending_game = 3;
    ASSERT_GT(main_recovery_pending_generation, 0);
    app_enter_seed_failure();
    expect_recovery(10, 2);
    EXPECT_EQ(recovery_flow::retry_count, 1);
    EXPECT_EQ(recovery_flow::pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_game, 0);

    // A retried start the room refuses leaves the recovery screen for the
    // lobby.
    for (int32_t i = 0; i < 15; ++i) shell::recovery_flow_tick();
    main_recovery_pending_generation = shell::recovery_flow_retry();
    main_recovery_pending_game = 3;
    app::seed_error = 1;
    app_record_start_result(5);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(main_recovery_pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_game, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(app::seed_error, 0);
    EXPECT_EQ(app::last_result, 5);
}

// In practice a refused round still shows the playing screen (the game in
// chess's row refuses every start).
TEST_F(AppStart, PracticeRefusalShowsThePlayingScreen) {
    open_test_room(2);
    install_race_game(9);
    race_log_clear();
    race_log().start_answer = 0;
    shell::practice_open_session();
    app_start_game(9);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(practice_round, 1);
}

TEST_F(AppStart, ReturnToLobbyFromTheDemoEndsOnTheEntryScreen) {
    open_test_room(2);
    session::seats::client_id[1] = 7;  // a phone's seat in the room
    session::seats::stable_handle[1] = 7;
    entry_navigation::route = 3;
    ASSERT_EQ(shell::solo_demo_start(), 0);
    // The demo's opponent is the bot, named and drawn as one, and the host
    // is "You" to the results card as to the players list.
    EXPECT_EQ(ui_seat_label_key(1, 0), guest::text_key("Bot"));
    EXPECT_EQ(ui_seat_room_name_key(1), guest::text_key("Bot"));
    EXPECT_EQ(ui_seat_room_name_key(0), guest::text_key("You"));
    app::lobby = 2;
    app::network_status = 3;
    app::maze_last_submitted_turn = 9;
    app_return_to_lobby();
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(app::network_status, 0);
    EXPECT_EQ(app::maze_last_submitted_turn, -1);
    EXPECT_EQ(solo_demo::active, 0);
    EXPECT_EQ(entry_navigation::route, 0);
    // Back in the room, seat 1 is a phone again.
    EXPECT_EQ(ui_seat_room_name_key(1), ui_seat_name_key(1));
    EXPECT_EQ(ui_seat_room_name_key(0), guest::text_key("Host"));
    // The demo's end reopened the room's session: the bot's seat is the
    // room's phone's again.
    EXPECT_EQ(session::seats::assigned[1], 1);
    EXPECT_EQ(session::seats::stable_handle[1], 7);
}

// No seat is taken, so the host's deselection is refused (3).
TEST_F(AppStart, RefusedDeselectLeavesTheScreen) {
    app::lobby = 2;
    app::game_started = 1;
    app_return_to_lobby();
    EXPECT_EQ(app::last_result, 3);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(app::game_started, 1);
}

struct MazeOutcome {
    int32_t mask, result;
};

TEST_F(AppStart, SelectedGameQueries) {
    selected_game = 3;
    maze_phase = 2;
    for (MazeOutcome c : {MazeOutcome{0, 3}, {0b101, 3}, {0b100, 1}}) {
        maze_winner_mask = c.mask;
        EXPECT_EQ(app_selected_game_result(), c.result) << c.mask;
        EXPECT_EQ(app_selected_game_winners_mask(), c.mask);
    }
    EXPECT_EQ(app_selected_game_finished(), 1);
    selected_game = 9;
    chess_phase = 1;
    chess_current_seat = 1;
    chess_winner_seat = -1;
    EXPECT_EQ(app_current_turn_seat(), 1);
    EXPECT_EQ(app_selected_game_finished(), 0);
    EXPECT_EQ(app_selected_game_winners_mask(), 0);
    chess_phase = 3;
    chess_winner_seat = 1;
    EXPECT_EQ(app_current_turn_seat(), -1);
    EXPECT_EQ(app_selected_game_result(), 3);
    EXPECT_EQ(app_selected_game_winners_mask(), 2);
    selected_game = 30;
    EXPECT_EQ(app_selected_game_finished(), 0);
    EXPECT_EQ(app_selected_game_result(), 0);
    EXPECT_EQ(app_current_turn_seat(), -1);
}

}  // namespace
}  // namespace guest_test
