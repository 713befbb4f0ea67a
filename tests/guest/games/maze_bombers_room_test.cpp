// Maze bombers in a hosted room, in-process: the host on the program's tick
// and a phone at seat 1 through the pump's fake room server. The row starts
// the game with the session's epoch on the ring, the phone's inputs go in
// through command 6, each seat is sent the 56-word view with its hash, and
// the simulation walks on while a silent phone holds the commits back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/guest_text.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/net_session.h"
#include "guest/shell/private_snapshots.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/lockstep.h"
#include "guest/stage/results_outcome.h"
#include "guest/stage/terminal_flow.h"
#include "shell/fake_room.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kMaze = 3;
constexpr int32_t kPhone = 5;
constexpr int32_t kPhoneSeat = 1;
constexpr int32_t kAnswer = 3;
constexpr int32_t kView = 4;
constexpr int32_t kPayload = 18;
constexpr int32_t kLeft = 4;

class MazeRoom : public GuestCoreTest {
protected:
    FakeRoom room;
    int32_t sequence = 0;  // the phone's last command

    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_with_phones({kPhone}));
    }
    // The host's room with `phones` seated in order from seat 1, and the
    // maze started for all of them.
    void start_with_phones(std::initializer_list<int32_t> phones) {
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        entry_navigation::route = 1;
        app_open_host_invite();
        app_tick();
        int32_t seat = 1;
        for (int32_t phone : phones) {
            room.message(phone, phone_envelope(1, session::session_epoch, 0, -1, 1));
            for (int32_t i = 0; i < 60 && network_session_connection_seats[seat] != phone; ++i) app_tick();
            ASSERT_EQ(network_session_connection_seats[seat], phone);
            seat += 1;
        }
        app_start_game(kMaze);
        ASSERT_EQ(app::last_result, 0);
        ASSERT_EQ(maze_phase, 1);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }

    // A phone's envelope with the maze's identity.
    static EnvelopeWords maze_envelope(int32_t kind, int32_t connection, int32_t seq,
                                       std::vector<int32_t> payload = {}) {
        EnvelopeWords words = phone_envelope(kind, session::session_epoch, connection, kPhoneSeat, seq, payload, kMaze);
        words[4] = game_registry_pack_id(kMaze);
        words[5] = shell::envelope_rules_version_for_game(kMaze);
        words[6] = shell::envelope_snapshot_version_for_game(kMaze);
        reseal(words);
        return words;
    }
    // The phone's command 6 for a turn, taken by the pump alone (no game
    // tick runs); its answer's result.
    int32_t phone_input(int32_t turn, int32_t input) {
        sequence += 1;
        room.message(kPhone, maze_envelope(2, kPhone, sequence, {6, turn, input}));
        EXPECT_EQ(shell::net_poll_event(), 1);
        for (const SentMessage &m : room.take_sent()) {
            if (m.connection == kPhone && m.word(2) == kAnswer) return m.word(kPayload);
        }
        ADD_FAILURE() << "no answer to turn " << turn;
        return -1;
    }
    // The host's input for the next turn, as its latched tap goes out on a
    // sixth tick.
    static void host_input(int32_t input) {
        int32_t turn = shell::lockstep_next_commit_turn();
        app::maze_latched_input = input;
        for (int32_t i = 0; i < kMazeStepTicks && app::maze_last_submitted_turn != turn; ++i) app_tick();
        ASSERT_EQ(app::maze_last_submitted_turn, turn);
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) app_tick();
    }
};

// The start takes the session's epoch onto the ring; the phone is sent the
// maze's view with its hash at the current revision.
TEST_F(MazeRoom, ThePhoneIsSentTheViewWithItsHash) {
    EXPECT_EQ(lockstep::session_epoch, session::session_epoch);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 2);
    ticks(1);
    // The view's chunks at the current revision, in order.
    std::vector<int32_t> words;
    int32_t chunks = 0;
    for (const SentMessage &m : room.take_sent()) {
        if (m.connection != kPhone || m.word(2) != kView || m.word(16) != session::revision) continue;
        EXPECT_EQ(m.word(3), kMaze);
        EXPECT_EQ(m.word(14), chunks++);
        ASSERT_EQ(maze_build_snapshot(kPhoneSeat), 56);
        EXPECT_EQ(m.word(17), maze_snapshot_hash(kPhoneSeat, session::revision));
        for (int32_t w = 0; w < m.word(13); ++w) words.push_back(m.word(kPayload + w));
    }
    maze_build_snapshot(kPhoneSeat);
    EXPECT_EQ(words, std::vector<int32_t>(maze_snapshot_words, maze_snapshot_words + 56));
    EXPECT_EQ(words.at(2), 2);  // the next turn to send
}

// Inputs may run ahead of the commits by up to seven turns; each turn then
// commits as soon as the host's input for it arrives, with the phone's.
TEST_F(MazeRoom, APhoneFourTurnsAhead) {
    for (int32_t turn = 2; turn <= 6; ++turn) EXPECT_EQ(phone_input(turn, turn == 6 ? kLeft : 0), 0) << turn;
    EXPECT_EQ(phone_input(10, 0), 7);  // eight ahead
    EXPECT_EQ(phone_input(1, 0), 7);   // committed
    EXPECT_EQ(phone_input(3, 2), 7);   // another input for a turn it sent
    EXPECT_EQ(phone_input(3, 0), 0);   // the same again
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 2);
    for (int32_t turn = 2; turn <= 6; ++turn) {
        host_input(0);
        EXPECT_EQ(shell::lockstep_last_committed_turn(), turn);
    }
    EXPECT_EQ(maze_input[kPhoneSeat], kLeft);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 7);
}

// A phone that stops sending holds every commit back, but the simulation
// steps on with the inputs committed last: its player keeps walking.
TEST_F(MazeRoom, ASilentPhoneStallsCommitsWhileWalkingGoesOn) {
    for (int32_t &row : maze_crate_rows) row = 0;
    EXPECT_EQ(phone_input(2, kLeft), 0);
    host_input(0);
    ASSERT_EQ(shell::lockstep_last_committed_turn(), 2);
    int32_t x = maze_player_x[kPhoneSeat];
    int32_t revision = session::revision;
    host_input(0);
    ticks(4 * kMazeStepTicks);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 3);
    EXPECT_EQ(app::maze_last_submitted_turn, 3);
    EXPECT_LE(maze_player_x[kPhoneSeat], x - 4);
    EXPECT_GE(session::revision, revision + 4 * kMazeStepTicks);
    EXPECT_EQ(phone_input(3, 0), 0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 4);
}

// A phone that leaves stops nobody: its seat stands still with the empty
// input once the host has sent each turn, and the host's player walks on.
// Back with a join naming its seat, the phone sends from the next open turn
// and the ring waits for it again.
TEST_F(MazeRoom, ADepartedPhoneStandsStillWhileTheOthersPlayOnAndRejoins) {
    for (int32_t &row : maze_crate_rows) row = 0;
    EXPECT_EQ(phone_input(2, kLeft), 0);
    host_input(0);
    ASSERT_EQ(shell::lockstep_last_committed_turn(), 2);
    host_input(0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 3);  // waits for the phone alone
    room.disconnect(kPhone);
    app_tick();  // it commits once the phone is gone
    EXPECT_EQ(session::seats::connected[kPhoneSeat], 0);
    EXPECT_EQ(shell::lockstep_last_committed_turn(), 3);
    EXPECT_EQ(shell::lockstep_input_of(3, kPhoneSeat), 0);
    const int32_t right = 2, host_x = maze_player_x[0];
    for (int32_t turn = 4; turn <= 7; ++turn) {
        host_input(right);
        EXPECT_EQ(shell::lockstep_last_committed_turn(), turn);
        EXPECT_EQ(shell::lockstep_input_of(turn, kPhoneSeat), 0) << turn;
    }
    ticks(2 * kMazeStepTicks);
    EXPECT_GT(maze_player_x[0], host_x);  // the host walks
    int32_t phone_x = maze_player_x[kPhoneSeat];
    ticks(4 * kMazeStepTicks);
    EXPECT_EQ(maze_player_x[kPhoneSeat], phone_x);  // the departed player stands

    room.message(kPhone, maze_envelope(1, 0, 0));
    app_tick();
    ASSERT_EQ(session::seats::connected[kPhoneSeat], 1);
    int32_t open_turn = shell::lockstep_next_commit_turn();
    host_input(0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), open_turn);  // waits for the phone again
    EXPECT_EQ(phone_input(open_turn, kLeft), 0);
    EXPECT_EQ(shell::lockstep_last_committed_turn(), open_turn);
    EXPECT_EQ(maze_input[kPhoneSeat], kLeft);
}

// The host and three phones (connections 5, 6 and 7 at seats 1, 2 and 3).
class MazeRoomOfFour : public MazeRoom {
protected:
    static constexpr int32_t kPhones[3] = {5, 6, 7};

    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_with_phones({kPhones[0], kPhones[1], kPhones[2]}));
        ASSERT_EQ(maze_active_count, 4);
        for (int32_t &row : maze_crate_rows) row = 0;
    }
    // The phone leaves for good: it stays away past its reconnect grace.
    void leave(int32_t seat) {
        room.disconnect(kPhones[seat - 1]);
        app_tick();
        ASSERT_EQ(session::seats::connected[seat], 0);
        ticks(shell::kReconnectGraceTicks);
    }
    // The phone comes back with a join naming its seat.
    void rejoin(int32_t seat) {
        EnvelopeWords join = maze_envelope(1, 0, 0);
        join[9] = seat;
        reseal(join);
        room.message(kPhones[seat - 1], join);
        app_tick();
        ASSERT_EQ(session::seats::connected[seat], 1);
    }
    // A bomb about to go off under the host's player; ticks until it is out,
    // then as many more as `after`.
    static void blow_up_the_host(int32_t after) {
        maze_bomb_active[0] = 1;
        maze_bomb_triggered[0] = 0;
        maze_bomb_owner[0] = 0;
        maze_bomb_x[0] = maze_player_x[0];
        maze_bomb_y[0] = maze_player_y[0];
        maze_bomb_fuse[0] = 1;
        for (int32_t i = 0; i < 2 * kMazeStepTicks && maze_player_alive[0] != 0; ++i) app_tick();
        ASSERT_EQ(maze_player_alive[0], 0);
        ticks(after);
    }
};

// Every phone gone, then the host blown up: nobody left
// standing can move again, so the game ends there. The three who stand share
// the win; the host lost, and its card says so.
TEST_F(MazeRoomOfFour, EveryPhoneGoneThenTheHostBlownUpEndsTheGame) {
    for (int32_t seat = 1; seat <= 3; ++seat) ASSERT_NO_FATAL_FAILURE(leave(seat));
    ASSERT_NO_FATAL_FAILURE(blow_up_the_host(0));
    EXPECT_EQ(maze_phase, 2);
    EXPECT_EQ(maze_winner_mask, 0b1110);
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::winner_mask, 0b1110);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 4), (std::vector<int32_t>{2, 1, 1, 1}));
    EXPECT_EQ(shell::terminal_flow_outcome_for_seat(0), shell::kOutcomeLoss);

    for (int32_t i = 0; i < 600 && shell::game_shell_results_card_shown() == 0; ++i) app_tick();
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    EXPECT_EQ(shell::game_shell_results_outcome(), shell::kOutcomeLoss);
    uint32_t words[shell::kResultsWordsMax] = {};
    int32_t n = shell::game_shell_results_title(words);
    ASSERT_GE(n, 2);
    EXPECT_EQ(words[n - 1], guest::text_key("share the win"));
}

// The host out while its phones still play: the game goes on as long as one
// of them is in, even after the others left; the last one leaving ends it.
TEST_F(MazeRoomOfFour, TheLastPhoneStandingLeavingEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(leave(1));
    ASSERT_NO_FATAL_FAILURE(blow_up_the_host(4 * kMazeStepTicks));
    ASSERT_NO_FATAL_FAILURE(leave(2));
    ticks(4 * kMazeStepTicks);
    EXPECT_EQ(maze_phase, 1);  // seat 3's phone still plays
    ASSERT_NO_FATAL_FAILURE(leave(3));
    ticks(kMazeStepTicks);
    EXPECT_EQ(maze_phase, 2);
    EXPECT_EQ(maze_winner_mask, 0b1110);
}

// A phone back before the end plays again: with the host out and the
// others gone, its player walks on its inputs and the game waits for it.
TEST_F(MazeRoomOfFour, APhoneBackBeforeTheEndPlaysOn) {
    for (int32_t seat = 1; seat <= 3; ++seat) ASSERT_NO_FATAL_FAILURE(leave(seat));
    ASSERT_NO_FATAL_FAILURE(rejoin(kPhoneSeat));
    ASSERT_NO_FATAL_FAILURE(blow_up_the_host(2 * kMazeStepTicks));
    EXPECT_EQ(maze_phase, 1);
    const int32_t down = 3;
    int32_t y = maze_player_y[kPhoneSeat];
    for (int32_t turn = shell::lockstep_next_commit_turn(), sent = 0; sent < 4; ++turn, ++sent) {
        EXPECT_EQ(phone_input(turn, down), 0) << turn;
    }
    ticks(8 * kMazeStepTicks);
    EXPECT_EQ(maze_phase, 1);
    EXPECT_GT(maze_player_y[kPhoneSeat], y);
}

// Practice, the program's own tick: the bot plays seat 1 through the ring
// against a host that never taps, and wins its first round (seed 794)
// within 20 seconds; the end-of-game flow ranks it first.
using MazePractice = PracticeGameTest;

TEST_F(MazePractice, TheBotBeatsTheIdleHost) {
    ASSERT_NO_FATAL_FAILURE(practise(kMaze));
    EXPECT_EQ(maze_seed, 794);
    EXPECT_EQ(maze_active_count, 2);
    int32_t ticks = 0;
    for (; ticks < 20 * 60 && maze_phase == 1; ++ticks) app_tick();
    ASSERT_EQ(maze_phase, 2) << "still playing after " << ticks << " ticks";
    EXPECT_EQ(maze_winner_mask, 1 << kPhoneSeat);
    EXPECT_GT(lockstep::committed_count, 2);  // the bot's and the host's turns
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kMaze);
    EXPECT_EQ(terminal_flow::result_kind, 1);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 2), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 2), (std::vector<int32_t>{2, 1}));
}

}  // namespace
}  // namespace guest_test
