// Starting a game for the host: the starters' seat requirement, order and
// seed, the recovery screen of a failed start, practice, and the return to
// the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/core/app_navigation.h"
#include "guest/core/app_selected_game.h"
#include "guest/core/app_start.h"
#include "guest/guest_state.h"
#include "guest_core_fixture.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using AppStart = GuestCoreTest;

TEST_F(AppStart, UnknownGameOpensRecoveryNine) {
    for (int32_t game_id : {21, 0, -1, 11}) {
        placeholder_reset();
        app::lobby = 1;
        app_start_game(game_id);
        EXPECT_EQ(app::last_result, 8) << game_id;
        EXPECT_EQ(app::game_started, 0) << game_id;
        EXPECT_EQ(app::lobby, 4) << game_id;
        EXPECT_EQ(placeholder_args("recovery_flow_open"), (std::vector<int32_t>{9, 0})) << game_id;
    }
}

// Games needing two connected seats refuse with one and touch nothing else.
TEST_F(AppStart, TwoSeatGamesRefuseOneSeat) {
    for (int32_t game_id : {3, 4, 5, 9, 10}) {
        placeholder_reset();
        set_connected_seats(1);
        app::lobby = 1;
        app::game_started = 0;
        app::last_result = 0;
        app_start_game(game_id);
        EXPECT_EQ(app::last_result, 8) << game_id;
        EXPECT_EQ(app::lobby, 1) << game_id;
        EXPECT_EQ(placeholder_names(), std::vector<std::string>{}) << game_id;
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
    EXPECT_EQ(placeholder_names().back(), "main_recovery_clear");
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
    app_start_game(2);
    ASSERT_EQ(race_log().starts.size(), 1u);
    EXPECT_EQ(race_log().starts[0].game_id, 2);
    EXPECT_GE(race_log().starts[0].seed, 1);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(placeholder_names().front(), "go_fish_present_reset");
    EXPECT_GE(app_random_seed(), 1);
    EXPECT_EQ(app_start_with_seed(0, 0), 8);
    EXPECT_EQ(app_start_with_seed(0, -5), 8);
}

// A refused select stops the start: no seed, no steps after. Checkers does
// not fit a room of three (8).
TEST_F(AppStart, RefusedSelectOpensRecoveryEleven) {
    open_test_room(3);
    app::checkers_selected_from = 5;
    app_start_game(4);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::lobby, 4);
    EXPECT_EQ(placeholder_args("recovery_flow_open"), (std::vector<int32_t>{11, 0}));
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(placeholder_args("game_contract_placeholder_start"), std::vector<int32_t>{});
    EXPECT_EQ(app::checkers_selected_from, 5);
}

// A refused start still runs the steps after it (chess's stand-in refuses
// every start: 8).
TEST_F(AppStart, RefusedStartStillRunsTheStepsAfter) {
    open_test_room(2);
    app::chess_pending_promotion = 1;
    app_start_game(9);
    EXPECT_EQ(selected_game, 9);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::chess_pending_promotion, 0);
    EXPECT_EQ(app::chess_selected_from, -1);
    std::vector<std::string> names = placeholder_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "chess_present_reset"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "chess_push_present"), names.end());
}

TEST_F(AppStart, SeedFailureOpensRecoveryTenOrResolvesThePendingRetry) {
    app_enter_seed_failure();
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::seed_error, 1);
    EXPECT_EQ(app::lobby, 4);
    EXPECT_EQ(placeholder_args("recovery_flow_open"), (std::vector<int32_t>{10, 2}));

    placeholder_reset();
    main_recovery_pending_generation = 6;
    main_recovery_pending_game = 3;
    app_enter_seed_failure();
    EXPECT_EQ(placeholder_args("recovery_flow_resolve"), (std::vector<int32_t>{6, 0, 10}));
    EXPECT_EQ(placeholder_args("recovery_flow_open"), std::vector<int32_t>{});
    EXPECT_EQ(main_recovery_pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_game, 0);

    placeholder_reset();
    main_recovery_pending_generation = 2;
    app::seed_error = 1;
    app_record_start_result(5);
    EXPECT_EQ(placeholder_args("recovery_flow_resolve"), (std::vector<int32_t>{2, 0, 11}));
    EXPECT_EQ(app::seed_error, 0);
    EXPECT_EQ(app::last_result, 5);
}

// In practice a refused round still shows the playing screen.
TEST_F(AppStart, PracticeRefusalShowsThePlayingScreen) {
    open_test_room(2);
    install_race_game(1);
    race_log_clear();
    practice_active = 1;
    placeholder_set_answer("practice_start_round", 4);
    app_start_game(1);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::last_result, 4);
    EXPECT_EQ(placeholder_args("practice_start_round"), std::vector<int32_t>{1});
    EXPECT_TRUE(race_log().starts.empty());  // the host's own start is not taken
}

TEST_F(AppStart, ReturnToLobbyFromTheDemoEndsOnTheEntryScreen) {
    open_test_room(2);
    selected_game = 1;
    placeholder_set_answer("solo_demo_is_active", 1);
    entry_navigation::route = 3;
    app::lobby = 2;
    app::network_status = 3;
    app::maze_last_submitted_turn = 9;
    app_return_to_lobby();
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(app::network_status, 0);
    EXPECT_EQ(app::maze_last_submitted_turn, -1);
    std::vector<std::string> names = placeholder_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "solo_demo_end"), names.end());
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(selected_game, 1);  // the demo's end, not the host's deselection
}

// No seat is taken, so the host's deselection is refused (3).
TEST_F(AppStart, RefusedDeselectLeavesTheScreen) {
    app::lobby = 2;
    app::game_started = 1;
    app_return_to_lobby();
    EXPECT_EQ(app::last_result, 3);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(placeholder_names(), (std::vector<std::string>{"solo_demo_is_active"}));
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
