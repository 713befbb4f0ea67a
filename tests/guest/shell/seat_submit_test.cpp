// Local seat submitters and the game clock steps, against a real session
// with the race game in word match's row.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/shell/game_clocks.h"
#include "guest/shell/room_session.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "race_game.h"

namespace guest_test {
namespace {

using namespace shell;

// A new session with the host at seat 0 and phones at seats 1 and 2.
class SessionRoom : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        race_log_clear();
        install_race_game();
        session_new();
        // Seats are handed out in call order, so these three calls fix the host at seat 0 and the
        // phones at 1 and 2. Each phone's client id differs from its stable handle (201 and 301,
        // 202 and 302), so a test that reads them back would notice the two being swapped.
        ASSERT_EQ(session_assign_seat(1, 1), 0);
        ASSERT_EQ(session_assign_seat(201, 301), 1);
        ASSERT_EQ(session_assign_seat(202, 302), 2);
    }
    void TearDown() override {
        // The race log is reached through a free function, not held by the fixture, so it is
        // emptied at both ends to keep one test's starts and ticks out of the next.
        race_log_clear();
        GuestCoreTest::TearDown();
    }
    // Selecting comes before starting, and both come from the host seat 0. Phase 1 is the running
    // race. A failed ASSERT in here returns from this helper only; the calling test's body goes
    // on.
    void select_and_start_race(void) {
        ASSERT_EQ(session_seat_select_game(0, kRaceGameId), 0);
        ASSERT_EQ(session_seat_start(0, 12), 0);
        ASSERT_EQ(race_state().phase, 1);
    }
};

using SeatSubmit = SessionRoom;
using GameClock = SessionRoom;

// One row of the submitter table: a call with its arguments already bound, leaving only the seat
// open, and the kind and two arguments it must leave in command_builder.
struct Submitter {
    const char *name;
    std::function<int32_t(int32_t seat)> submit;
    int32_t kind, arg0, arg1;
};

// Built on the first call and shared by the tests that loop over it. An argument the command does
// not use is expected as 0. The chess row expects its second value to pass through unchanged: 60 +
// 64 * 4 = 316.
const std::vector<Submitter> &submitters() {
    static const std::vector<Submitter> all = {
        {"start", [](int32_t s) { return session_seat_start(s, 77); }, 1, 77, 0},
        {"start seed one", [](int32_t s) { return session_seat_start_seed_one(s); }, 1, 1, 0},
        {"place mark", [](int32_t s) { return session_seat_place_ttt_cell(s, 4); }, 2, 4, 0},
        {"ask", [](int32_t s) { return session_seat_ask_go_fish(s, 2, 9); }, 4, 2, 9},
        {"select", [](int32_t s) { return session_seat_select_game(s, 0); }, 5, 0, 0},
        {"maze input", [](int32_t s) { return session_seat_maze_input(s, 30, 5); }, 6, 30, 5},
        {"checkers move", [](int32_t s) { return session_seat_checkers_move(s, 9, 13); }, 7, 9, 13},
        {"naval fire", [](int32_t s) { return session_seat_naval_fire(s, 17); }, 8, 17, 0},
        {"word choice", [](int32_t s) { return session_seat_word_choice(s, 3); }, 9, 3, 0},
        {"sketch point", [](int32_t s) { return session_seat_sketch_point(s, 700, 1); }, 10, 700, 1},
        {"sketch guess", [](int32_t s) { return session_seat_sketch_guess(s, 5); }, 11, 5, 0},
        {"caption card", [](int32_t s) { return session_seat_caption_card(s, 2); }, 12, 2, 0},
        {"caption vote", [](int32_t s) { return session_seat_caption_vote(s, 6); }, 13, 6, 0},
        {"chess move", [](int32_t s) { return session_seat_chess_move(s, 52, 60 + 64 * 4); }, 14, 52, 316},
        {"rally input", [](int32_t s) { return session_seat_rally_input(s, 900, 6); }, 15, 900, 6},
        {"rematch request", [](int32_t s) { return session_seat_rematch_request(s, 5000); }, 18, 5000, 0},
        {"rematch answer", [](int32_t s) { return session_seat_rematch_answer(s, 1); }, 19, 1, 0},
    };
    return all;
}

// Every submitter stages its own kind and arguments with the seat's identity
// and next sequence, and the session takes the sequence whatever the result.
TEST_F(SeatSubmit, EachSubmitterStagesItsCommandForTheSeat) {
    for (const Submitter &s : submitters()) {
        SCOPED_TRACE(s.name);
        // Sequence and revision are read afresh for each row because every submit raises both by
        // one, whatever its result. Seat 1 is not the host and no game is selected, so the result
        // itself is not pinned, only that last_result equals it.
        int32_t sequence = session::seats::last_processed_sequence[1];
        int32_t revision = session::revision;
        int32_t result = s.submit(1);
        EXPECT_EQ(command_builder::kind, s.kind);
        EXPECT_EQ(command_builder::arg0, s.arg0);
        EXPECT_EQ(command_builder::arg1, s.arg1);
        EXPECT_EQ(command_builder::seat_id, 1);
        // The client id and stable handle that SetUp gave seat 1; the caller passes only the seat
        // number, so the submitter has to look them up.
        EXPECT_EQ(command_builder::client_id, 201);
        EXPECT_EQ(command_builder::stable_handle, 301);
        EXPECT_EQ(command_builder::session_epoch, session::session_epoch);
        EXPECT_EQ(command_builder::sequence, sequence + 1);
        EXPECT_EQ(session::last_result, result);
        EXPECT_EQ(session::seats::last_processed_sequence[1], sequence + 1);
        EXPECT_EQ(session::revision, revision + 1);
    }
}

// A seat away, free or outside 0..7 stages nothing and leaves the session.
TEST_F(SeatSubmit, UnusableSeatsGiveThreeAndTouchNothing) {
    // Seat 2 stays assigned but loses its connection, which makes it the "away" case in the loop
    // below.
    ASSERT_EQ(session_disconnect_seat(2, 302), 1);
    // A marker value: a submitter that recorded its refusal would replace 42 with 3.
    session::last_result = 42;
    int32_t revision = session::revision;
    for (const Submitter &s : submitters()) {
        // In turn: the seat that is away, one that was never assigned, and the numbers just
        // outside each end of the range.
        for (int32_t seat : {2, 5, -1, 8}) {
            // No row in the table has kind 0, so any staged command would show as a change from
            // it.
            command_builder::kind = 0;
            EXPECT_EQ(s.submit(seat), 3) << s.name << " seat " << seat;
            EXPECT_EQ(command_builder::kind, 0) << s.name;
        }
    }
    EXPECT_EQ(session::last_result, 42);
    EXPECT_EQ(session::revision, revision);
    EXPECT_EQ(session::seats::last_processed_sequence[2], 0);
}

TEST_F(SeatSubmit, SelectMapsTheCatalogIndex) {
    int32_t revision = session::revision;
    command_builder::kind = 0;
    // A bad index is turned down with 8 before a command is built. Unlike a refusal by the
    // session, it uses no sequence, leaves the revision alone and is not written to last_result,
    // as the checks below confirm.
    for (int32_t index : {60, 51, -1}) EXPECT_EQ(session_seat_select_game(0, index), 8) << index;
    EXPECT_EQ(command_builder::kind, 0);
    EXPECT_EQ(session::revision, revision);
    EXPECT_EQ(session::seats::last_processed_sequence[0], 0);
    EXPECT_EQ(session::last_result, 0);

    // Index 0 is accepted and goes through as a real command, so it takes the host's sequence 1.
    EXPECT_EQ(session_seat_select_game(0, 0), 0);
    EXPECT_EQ(command_builder::kind, 5);
    EXPECT_EQ(command_builder::arg0, 0);
    EXPECT_EQ(session::seats::last_processed_sequence[0], 1);

    EXPECT_EQ(session_seat_select_game(0, kRaceGameId), 0);
    EXPECT_EQ(selected_game, kRaceGameId);
    // Bits 0, 1 and 2: all three connected seats play the selected game.
    EXPECT_EQ(room_participant_mask, 0b111);
}

TEST_F(SeatSubmit, StartSeedOneReachesTheGame) {
    ASSERT_EQ(session_seat_select_game(0, kRaceGameId), 0);
    EXPECT_EQ(session_seat_start_seed_one(0), 0);
    ASSERT_EQ(race_log().starts.size(), 1u);
    // The seed reaches the game as 1, along with the mask of seats 0 to 2, their count of 3 and
    // the current session epoch.
    EXPECT_EQ(race_log().starts[0], (RaceStart{kRaceGameId, 1, 0b111, 3, session::session_epoch}));
    EXPECT_EQ(race_state().seed, 1);
    EXPECT_EQ(session_seat_start_seed_one(1), 4);  // host seat only
}

// A move the game refuses still takes the sequence and the revision, so the
// seat's next move is not blocked.
TEST_F(SeatSubmit, ARefusedMoveDoesNotBlockTheNext) {
    select_and_start_race();
    int32_t revision = session::revision;
    EXPECT_EQ(session_seat_word_choice(1, 9), 11);
    EXPECT_EQ(session::revision, revision + 1);
    EXPECT_EQ(session::last_result, 11);
    EXPECT_EQ(session_seat_word_choice(1, 2), 0);
    EXPECT_EQ(session_seat_word_choice(1, 2), 6);  // once per round
    // Three submits took three sequences: the refused 9, the accepted 2 and the refused repeat.
    // The score below stays at 2, so the repeat added nothing.
    EXPECT_EQ(session::seats::last_processed_sequence[1], 3);
    EXPECT_EQ(race_state().scores[1], 2);
}

TEST_F(GameClock, OnlyTheSelectedRunningGameAdvances) {
    select_and_start_race();
    int32_t revision = session::revision;
    // The race sits in word match's row, so the clocks of the other four games must return 0
    // without reaching it.
    EXPECT_EQ(session_sketch_clock_step(5), 0);
    EXPECT_EQ(session_caption_clock_step(5), 0);
    EXPECT_EQ(session_maze_step(), 0);
    EXPECT_EQ(session_rally_step(), 0);
    EXPECT_TRUE(race_log().clock_ticks.empty());
    // The flags are raised one at a time and lowered again, so each has to stop the clock on its
    // own.
    for (int32_t *flag : {&session::paused, &session::session_ended}) {
        *flag = 1;
        // Three ticks end a round, so if the flag were ignored these five would return 1 and raise
        // the revision.
        EXPECT_EQ(session_word_clock_step(5), 0);
        *flag = 0;
    }
    EXPECT_TRUE(race_log().clock_ticks.empty());
    EXPECT_EQ(session::revision, revision);
}

// Two ticks change nothing a seat sees; the third ends a round.
TEST_F(GameClock, ARevisionOnlyForAChange) {
    select_and_start_race();
    int32_t revision = session::revision;
    // The game adds up the ticks it is given: after 1 and 1 it stands at 2 with nothing to show,
    // and the next one makes 3 and ends the round.
    EXPECT_EQ(session_word_clock_step(1), 0);
    EXPECT_EQ(session_word_clock_step(1), 0);
    EXPECT_EQ(session::revision, revision);
    EXPECT_EQ(session_word_clock_step(1), 1);
    EXPECT_EQ(session::revision, revision + 1);
    EXPECT_EQ(race_state().round_index, 1);
    // All three ticks reached the game, including the two whose steps returned 0.
    EXPECT_EQ(race_log().clock_ticks, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(terminal_flow_is_open(), 0);
}

// The step that ends the last round finishes the game and opens the flow.
TEST_F(GameClock, AFinishingStepOpensTheFlow) {
    select_and_start_race();
    // Seat 2 makes the only choice of the game, which decides the winner, scores and ranks checked
    // at the end. The revision is read after it, so the later + 3 counts clock steps alone.
    ASSERT_EQ(session_seat_word_choice(2, 2), 0);
    int32_t revision = session::revision;
    // Each step of 3 ticks ends one round. The first two leave the flow closed; the third ends the
    // game.
    EXPECT_EQ(session_word_clock_step(3), 1);
    EXPECT_EQ(session_word_clock_step(3), 1);
    EXPECT_EQ(terminal_flow_is_open(), 0);
    EXPECT_EQ(session_word_clock_step(3), 1);
    EXPECT_EQ(race_state().phase, 3);
    EXPECT_EQ(session::revision, revision + 3);
    EXPECT_EQ(terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow::game_id, kRaceGameId);
    // Bit 2 stands for seat 2, the sole winner. Ranks count from 1, and seat 0, which made no
    // choice, comes second.
    EXPECT_EQ(terminal_flow::winner_mask, 0b100);
    EXPECT_EQ(terminal_flow::participant_mask, 0b111);
    EXPECT_EQ(terminal_flow::scores[2], 2);
    EXPECT_EQ(terminal_flow::ranks[2], 1);
    EXPECT_EQ(terminal_flow::ranks[0], 2);
    EXPECT_EQ(session_word_clock_step(3), 0);  // a finished game stands still
}

// Each step drives its own game's row: the round clocks with their ticks,
// the simulations one step at a time.
TEST_F(GameClock, EachStepDrivesItsGame) {
    // The number of the game whose row is driven, the step to call, and the ticks that must arrive
    // in the log. The maze and rally steps take no argument and are expected to log 1.
    struct Step {
        int32_t game;
        std::function<int32_t(void)> step;
        int32_t ticks;
    } const steps[] = {
        {6, [] { return session_word_clock_step(4); }, 4},
        {7, [] { return session_sketch_clock_step(5); }, 5},
        {8, [] { return session_caption_clock_step(6); }, 6},
        {3, [] { return session_maze_step(); }, 1},
        {10, [] { return session_rally_step(); }, 1},
    };
    for (const Step &s : steps) {
        install_race_game(s.game);
        race_log().clock_ticks.clear();
        // Game and phase are written directly instead of being selected and started through seat
        // commands, so the loop can move from one row to the next without playing a game out.
        selected_game = s.game;
        race_state().phase = 1;
        // Ticks left over from the previous pass must not count towards this round; the maze's
        // single tick would otherwise still be there for the rally.
        race_state().tick_accumulator = 0;
        int32_t revision = session::revision;
        // Steps of 4, 5 and 6 ticks fill a round and return 1. A single simulation step does not,
        // so it returns 0 and leaves the revision alone, yet its tick is still logged.
        EXPECT_EQ(s.step(), s.ticks >= kRaceRoundTicks ? 1 : 0) << s.game;
        EXPECT_EQ(race_log().clock_ticks, std::vector<int32_t>{s.ticks}) << s.game;
        EXPECT_EQ(session::revision, revision + (s.ticks >= kRaceRoundTicks ? 1 : 0)) << s.game;
    }
}

}  // namespace
}  // namespace guest_test
