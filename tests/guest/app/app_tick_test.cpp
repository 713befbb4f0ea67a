// The tick's order: which route polls the room server, where a tick stops,
// the screen it derives, and the lockstep cadence of the maze input.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "runtime/host_buffers.h"
#include "runtime/host_frame_flags.h"
#include "shell/fake_room.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

// The room server is a fake: it counts the polls, and a broadcast that finds
// every seat current moves the broadcast revision up to the session's.
class AppTick : public GuestCoreTest {
protected:
    FakeRoom room;
    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        network_session_broadcast_revision = -1;
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    bool broadcast_ran() const { return network_session_broadcast_revision == session::revision; }
};

TEST_F(AppTick, HomeRoutePollsOnceThenBroadcasts) {
    app_tick();
    EXPECT_EQ(room.polls, 1);
    EXPECT_TRUE(broadcast_ran());
    EXPECT_EQ(app::ticks, 1);
}

TEST_F(AppTick, RecoveryEvidenceStopsAfterTheRecoveryFlow) {
    main_recovery_evidence_active = 1;
    recovery_flow::active = 1;
    recovery_flow::retry_wait_ticks = 5;
    chess_present_stage = 5;  // chess settling after a move
    chess_present_ticks = 1;
    app_tick();
    EXPECT_EQ(recovery_flow::retry_wait_ticks, 4);  // the recovery countdown still ran
    EXPECT_EQ(chess_present_ticks, 2);              // and so did the presentations before it
    EXPECT_EQ(room.polls, 0);
    EXPECT_FALSE(broadcast_ran());
}

TEST_F(AppTick, LocalRoutesNeverPoll) {
    for (int32_t route : {3, 4}) {
        entry_navigation::route = route;
        app::network_status = -4;
        selected_game = 1;
        session::revision = 10 + route;
        network_session_broadcast_revision = -1;
        app_tick();
        EXPECT_EQ(room.polls, 0) << route;
        EXPECT_EQ(app::network_status, 0) << route;
        EXPECT_EQ(ttt_present_last_revision, 10 + route) << route;  // tic-tac-toe's tick took the state
        EXPECT_TRUE(broadcast_ran()) << route;
    }
}

TEST_F(AppTick, HostingLobbyFollowsTheConnectedSeats) {
    entry_navigation::route = 1;
    set_connected_seats(2);
    host_lobby_state::phase = 4;  // a friend seen and connected, handed over
    host_lobby_state::guest_seen = 1;
    host_lobby_state::guest_connected = 1;
    host_lobby_state::catalog_transitioned = 1;
    host_invite_visible = 1;
    app_tick();
    EXPECT_EQ(room.polls, 1);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(host_invite_visible, 0);
    set_connected_seats(1);
    app_tick();
    EXPECT_EQ(app::lobby, 0);
}

// Two seats: the start goes through tic-tac-toe's starter, and the next
// tick shows the playing screen, then the results once the game ended.
// The race game in tic-tac-toe's row is what starts.
TEST_F(AppTick, AStartedGameShowsPlayingThenResults) {
    open_test_room(2);
    install_race_game(1);
    race_log_clear();
    entry_navigation::route = 1;
    app_start_game(1);
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(race_log().starts, (std::vector<RaceStart>{{1, 1, 0b11, 2, 1}}));
    ASSERT_EQ(app::game_started, 1);
    selected_game = 1;
    tic_tac_toe::phase = 1;
    app::lobby = 4;
    app_tick();
    EXPECT_EQ(app::lobby, 2);
    tic_tac_toe::phase = 3;
    app_tick();
    EXPECT_EQ(app::lobby, 3);
}

// Maze bombers' row with a scripted input result and a counted clock.
int32_t maze_input_result = 0;
std::vector<shell::GameCommand> maze_inputs;
int32_t maze_steps = 0;

int32_t scripted_maze_input(const shell::GameCommand &command) {
    maze_inputs.push_back(command);
    return maze_input_result;
}

int32_t counted_maze_step(int32_t) {
    maze_steps += 1;
    return 0;
}

void install_scripted_maze(int32_t result) {
    shell::GameContractRow row = *shell::game_contract_row(3);
    row.moves[0] = shell::GameMove{6, scripted_maze_input};
    row.clock_step = counted_maze_step;
    shell::game_contract_replace(row);
    maze_input_result = result;
    maze_inputs.clear();
    maze_steps = 0;
}

struct MazeRun {
    int32_t game_result;
    bool paused;
    int32_t result, submits, last_turn, latch;
};

// Ticks 1..12 with the commit turn fixed at 30 and a latched input of 4. A
// session the host holds paused (the join card about to open: no dialog
// takes the host's input) refuses the input (7) and runs no clock.
TEST_F(AppTick, MazeSubmitsOnEverySixthTickOncePerTurn) {
    const MazeRun runs[] = {
        {6, false, 6, 1, 30, 0},
        {0, false, 0, 1, 30, 0},
        {0, true, 7, 2, -1, 4},
        {3, false, 3, 2, -1, 4},
    };
    for (const MazeRun &run : runs) {
        open_test_room(2);
        install_scripted_maze(run.game_result);
        entry_navigation::route = 4;
        lockstep::next_commit_turn = 30;
        app::ticks = 0;
        app::game_started = 1;
        selected_game = 3;
        maze_phase = 1;
        app::lobby = 2;
        host_i32[15] = run.paused ? host_frame_flags::kJoinCardOpening : 0;
        app::maze_last_submitted_turn = -1;
        app::maze_latched_input = 4;
        for (int i = 0; i < 12; i++) app_tick();
        EXPECT_EQ(maze_inputs.size(), run.paused ? 0u : static_cast<size_t>(run.submits)) << run.game_result;
        if (!run.paused) {
            ASSERT_FALSE(maze_inputs.empty());
            EXPECT_EQ(maze_inputs[0].seat, 0);
            EXPECT_EQ(maze_inputs[0].arg0, 30);
            EXPECT_EQ(maze_inputs[0].arg1, 4);
        }
        EXPECT_EQ(app::maze_last_submitted_turn, run.last_turn) << run.game_result;
        EXPECT_EQ(app::maze_latched_input, run.latch) << run.game_result;
        EXPECT_EQ(app::last_result, run.result);
        EXPECT_EQ(maze_steps, run.paused ? 0 : 12);
        host_i32[15] = 0;
    }
}

// The real entries on a design-sized host frame: registration, main, then
// a minute of ticks and renders.
TEST_F(AppTick, AMinuteOfTheRealEntries) {
    ASSERT_EQ(guest_entry_register(), 0);
    ASSERT_EQ(guest_entry_main(), 0);
    host_f32[50] = 2000;
    host_f32[51] = 900;
    for (int i = 0; i < 60; i++) {
        ASSERT_EQ(guest_entry_tick(), 0);
        ASSERT_EQ(guest_entry_render(), 0);
    }
    EXPECT_EQ(runtime_host_frame::display::logical_height, 900.0f);
    EXPECT_EQ(game_registry_count, 50);
    EXPECT_EQ(pack_registry_count, 5);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::lobby, 0);
    EXPECT_EQ(app::ticks, 60);
}

}  // namespace
}  // namespace guest_test
