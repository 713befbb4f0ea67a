// Command validation: each check in its order refuses with its code, keeps
// the code in the session's last result and changes nothing else; a command
// that passes consumes its sequence and raises the revision even when the
// game then refuses it.
#include <gtest/gtest.h>

#include <functional>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/shell/command_validation.h"
#include "guest/shell/room_session.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "race_game.h"

namespace guest_test {
namespace {

// Host at seat 0 (1, 1), phones at seat 1 (handle 5) and seat 2 (handle 6);
// seat 1 has processed sequence 3.
class SessionValidationTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::session_new();
        ASSERT_EQ(shell::session_assign_seat(1, 1), 0);
        ASSERT_EQ(shell::session_assign_seat(5, 5), 1);
        ASSERT_EQ(shell::session_assign_seat(6, 6), 2);
        session::seats::last_processed_sequence[1] = 3;
    }
    void TearDown() override {
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
    // Seat 1's next command of this kind, as a phone would send it.
    static void stage(int32_t kind, int32_t arg0, int32_t arg1 = 0) {
        shell::command_builder_fill_current(5, 1, 5, 4, kind, arg0, arg1);
    }
};

struct SessionState {
    int32_t revision, epoch, selected, participants;
    int32_t sequences[8];
    int32_t connected[8];

    static SessionState now() {
        SessionState state{session::revision, session::session_epoch, selected_game, room_participant_mask, {}, {}};
        for (int32_t seat = 0; seat < 8; ++seat) {
            state.sequences[seat] = session::seats::last_processed_sequence[seat];
            state.connected[seat] = session::seats::connected[seat];
        }
        return state;
    }
    bool operator==(const SessionState &) const = default;
};

struct Refusal {
    const char *why;
    std::function<void()> arrange;
    int32_t code;
};

TEST_F(SessionValidationTest, EachCheckRefusesWithItsCodeAndChangesNothing) {
    const Refusal refusals[] = {
        {"paused", [] { stage(2, 4), session::paused = 1; }, 7},
        {"ended", [] { stage(2, 4), session::session_ended = 1; }, 7},
        {"protocol", [] { stage(2, 4), command_builder::protocol_version = 2; }, 1},
        {"epoch", [] { shell::command_builder_fill(2, 5, 1, 5, 4, 2, 4, 0); }, 2},
        {"epoch 0", [] { shell::command_builder_fill(0, 5, 1, 5, 4, 2, 4, 0); }, 2},
        {"seat 8", [] { shell::command_builder_fill_current(5, 8, 5, 4, 2, 4, 0); }, 3},
        {"seat -1", [] { shell::command_builder_fill_current(5, -1, 5, 4, 2, 4, 0); }, 3},
        {"free seat", [] { shell::command_builder_fill_current(5, 3, 5, 1, 2, 4, 0); }, 3},
        {"client", [] { shell::command_builder_fill_current(6, 1, 5, 4, 2, 4, 0); }, 4},
        {"handle", [] { shell::command_builder_fill_current(5, 1, 6, 4, 2, 4, 0); }, 4},
        {"disconnected, right sequence", [] { stage(2, 4), session::seats::connected[1] = 0; }, 5},
        {"disconnected, wrong sequence",
         [] {
             shell::command_builder_fill_current(5, 1, 5, 9, 2, 4, 0);
             session::seats::connected[1] = 0;
         },
         5},
        {"not playing the selected game",
         [] {
             stage(2, 4);
             selected_game = 1;
             room_participant_mask = 0b101;
             room_participant_count = 2;
         },
         4},
        {"sequence 0", [] { shell::command_builder_fill_current(5, 1, 5, 0, 2, 4, 0); }, 6},
        {"sequence repeated", [] { shell::command_builder_fill_current(5, 1, 5, 3, 2, 4, 0); }, 6},
        {"sequence skipped", [] { shell::command_builder_fill_current(5, 1, 5, 5, 2, 4, 0); }, 6},
        {"kind 2 arg0 2,000", [] { stage(2, 2000); }, 8},
        {"arg1 1,025", [] { stage(2, 0, 1025); }, 8},
        {"arg0 -1,025", [] { stage(4, -1025); }, 8},
        {"kind 1 seed 0", [] { stage(1, 0); }, 8},
        {"kind 1 seed -5", [] { stage(1, -5); }, 8},
        {"kind 6 turn -1", [] { stage(6, -1); }, 8},
        {"kind 15 turn 1,000,001", [] { stage(15, 1000001); }, 8},
        {"kind 18 seed 0", [] { stage(18, 0); }, 8},
        {"kind 18 seed 1,000,001", [] { stage(18, 1000001); }, 8},
        {"kind 5 game that does not fit three seats", [] { stage(5, 9); }, 8},
    };
    for (const Refusal &refusal : refusals) {
        SetUp();
        refusal.arrange();
        SessionState before = SessionState::now();
        EXPECT_EQ(shell::command_builder_apply(), refusal.code) << refusal.why;
        EXPECT_EQ(session::last_result, refusal.code) << refusal.why;
        EXPECT_TRUE(SessionState::now() == before) << refusal.why;
    }
}

struct Pass {
    const char *why;
    int32_t kind, arg0, arg1;
    int32_t result;  // command application's, with no game selected
};

// Past validation the command is applied, and whatever application gives,
// the command has consumed its sequence and raised the revision.
TEST_F(SessionValidationTest, CommandsThatPassConsumeTheirSequence) {
    const Pass passes[] = {
        {"kind 1 seed 5,000,000", 1, 5000000, 0, 7},
        {"kind 6 input 20 is the game's to judge", 6, 1000000, 20, 7},
        {"kind 15 turn 0", 15, 0, 6, 7},
        {"kind 18 seed 1,000,000", 18, 1000000, 0, 4},
        {"kind 20 with zero arguments", 20, 0, 0, 4},
        {"kind 5 deselects", 5, 0, 0, 4},
        {"kind 2 at the edges", 2, -1024, 1024, 7},
    };
    for (const Pass &pass : passes) {
        SetUp();
        int32_t revision = session::revision;
        stage(pass.kind, pass.arg0, pass.arg1);
        EXPECT_EQ(shell::command_builder_apply(), pass.result) << pass.why;
        EXPECT_EQ(session::last_result, pass.result) << pass.why;
        EXPECT_EQ(session::revision, revision + 1) << pass.why;
        EXPECT_EQ(session::seats::last_processed_sequence[1], 4) << pass.why;
        EXPECT_EQ(shell::terminal_flow_is_open(), 0) << pass.why;
    }
}

// While a game with participants is selected, its commands concern only its
// players: a start gets their mask and count. Selecting a game (kind 5)
// passes for any connected seat, player or not, and is then the host's.
TEST_F(SessionValidationTest, TheSelectedGamesPlayersAreTheSeatsConcerned) {
    install_race_game(2);
    race_log_clear();
    selected_game = 2;
    room_participant_mask = 0b11;
    room_participant_count = 2;
    shell::command_builder_fill_current(1, 0, 1, 1, 1, 8, 0);
    EXPECT_EQ(shell::command_builder_apply(), 0);
    EXPECT_EQ(race_log().starts, (std::vector<RaceStart>{{2, 8, 0b11, 2, 1}}));

    stage(4, 0, 3);  // not a move of the game in the row
    EXPECT_EQ(shell::command_builder_apply(), 7);

    shell::command_builder_fill_current(6, 2, 6, 1, 5, 0, 0);  // seat 2 does not play
    EXPECT_EQ(shell::command_builder_apply(), 4);
    EXPECT_EQ(session::seats::last_processed_sequence[2], 1);
    race_log_clear();
}

TEST_F(SessionValidationTest, SubmittingForAFreeSeatStagesNothing) {
    command_builder::kind = 99;
    EXPECT_EQ(shell::session_submit_for_seat(1, 9, 4, 9, 1, 2, 0, 0), 3);
    EXPECT_EQ(shell::session_submit_for_seat(1, 9, 8, 9, 1, 2, 0, 0), 3);
    EXPECT_EQ(command_builder::kind, 99);
    EXPECT_EQ(session::last_result, 0);
    EXPECT_EQ(shell::session_submit_for_seat(1, 5, 1, 5, 4, 2, 3, 0), 7);
    EXPECT_EQ(command_builder::kind, 2);
    EXPECT_EQ(command_builder::protocol_version, 1);
}

}  // namespace
}  // namespace guest_test
