// The room session's seats: new sessions and their epoch, taking, losing and
// taking back a seat, who plays the selected game, and the room fields that
// follow the seats.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/room_session.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"

namespace guest_test {
namespace {

class SessionSeatsTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::session_new();
        ASSERT_EQ(shell::session_assign_seat(1, 1), 0);
    }
    void TearDown() override {
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
};

TEST_F(SessionSeatsTest, EachNewSessionRaisesTheEpochAndClearsTheRoom) {
    EXPECT_EQ(session::session_epoch, 1);
    EXPECT_EQ(session::protocol_version, 1);
    EXPECT_EQ(shell::session_assign_seat(7, 7), 1);
    selected_game = 2;
    session::paused = 1;
    session::last_result = 9;
    shell::session_new();
    EXPECT_EQ(session::session_epoch, 2);
    EXPECT_EQ(session::revision, 0);
    EXPECT_EQ(session::paused, 0);
    EXPECT_EQ(session::last_result, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(session::seats::assigned[0], 0);
    EXPECT_EQ(session::seats::assigned[1], 0);
    EXPECT_EQ(room_active_mask, 0);
    EXPECT_EQ(room_connected_count, 0);
}

TEST_F(SessionSeatsTest, AssignmentTakesTheLowestFreeSeatOnce) {
    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_assign_seat(5, 5), 1);
    EXPECT_EQ(shell::session_assign_seat(6, 6), 2);
    EXPECT_EQ(session::revision, revision + 2);
    EXPECT_EQ(room_active_mask, 0b111);
    EXPECT_EQ(room_connected_count, 3);
    EXPECT_EQ(session::seats::client_id[2], 6);
    EXPECT_EQ(session::seats::last_processed_sequence[2], 0);

    // Refusals change nothing, the revision included.
    revision = session::revision;
    EXPECT_EQ(shell::session_assign_seat(9, 5), -1);  // handle already seated
    EXPECT_EQ(shell::session_assign_seat(0, 8), -1);
    EXPECT_EQ(shell::session_assign_seat(8, 0), -1);
    ASSERT_EQ(shell::session_disconnect_seat(1, 5), 1);
    revision = session::revision;
    EXPECT_EQ(shell::session_assign_seat(5, 5), -1);  // a disconnected seat keeps its handle
    selected_game = 1;
    EXPECT_EQ(shell::session_assign_seat(11, 11), -1);
    EXPECT_EQ(session::revision, revision);
    selected_game = 0;
    // Between games the seat held for the phone that left is given only
    // once no seat is free.
    for (int32_t handle = 20; handle < 25; ++handle) EXPECT_EQ(shell::session_assign_seat(handle, handle), handle - 17);
    EXPECT_EQ(session::seats::stable_handle[1], 5);
    EXPECT_EQ(shell::session_assign_seat(25, 25), 1);
    EXPECT_EQ(session::seats::stable_handle[1], 25);
    EXPECT_EQ(session::seats::connected[1], 1);
    EXPECT_EQ(shell::session_assign_seat(30, 30), -1);  // all eight seats taken
}

TEST_F(SessionSeatsTest, ASeatIsTakenBackOnlyWithItsHandleAfterItWasLost) {
    ASSERT_EQ(shell::session_assign_seat(5, 5), 1);
    session::seats::last_processed_sequence[1] = 4;
    EXPECT_EQ(shell::session_reconnect_seat(1, 5, 5), 0);  // still connected
    EXPECT_EQ(shell::session_disconnect_seat(1, 6), 0);    // wrong handle
    EXPECT_EQ(shell::session_disconnect_seat(2, 0), 0);    // free seat
    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(shell::session_disconnect_seat(1, 5), 0);
    EXPECT_EQ(session::revision, revision + 1);
    EXPECT_EQ(room_active_mask, 1);
    EXPECT_EQ(session::seats::assigned[1], 1);

    EXPECT_EQ(shell::session_reconnect_seat(1, 9, 6), 0);  // another handle
    EXPECT_EQ(shell::session_reconnect_seat(1, 0, 5), 0);
    EXPECT_EQ(shell::session_reconnect_seat(8, 5, 5), 0);
    EXPECT_EQ(shell::session_reconnect_seat(1, 9, 5), 1);
    EXPECT_EQ(session::seats::client_id[1], 9);
    EXPECT_EQ(session::seats::last_processed_sequence[1], 4);
    EXPECT_EQ(session::revision, revision + 2);
    EXPECT_EQ(room_active_mask, 0b11);
    EXPECT_EQ(shell::session_seat_stable_handle(1), 5);
    EXPECT_EQ(shell::session_seat_stable_handle(3), 0);
}

// The selected game hears of its seats coming and going when its row asks:
// the rally's running race gives the seat's car a new input epoch each time.
TEST_F(SessionSeatsTest, TheSelectedGameHearsOfSeatsLeavingAndReturning) {
    ASSERT_EQ(shell::session_assign_seat(5, 5), 1);
    selected_game = 10;
    ASSERT_EQ(party_games::rally_start_race(1, 3, 2, 1), 1);
    ASSERT_EQ(shell::session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(rally_epoch[1], 2);
    ASSERT_EQ(shell::session_reconnect_seat(1, 5, 5), 1);
    EXPECT_EQ(rally_epoch[1], 3);
    selected_game = 2;
    ASSERT_EQ(shell::session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(rally_epoch[1], 3);
}

TEST_F(SessionSeatsTest, ParticipantsFollowTheGameAndTheConnectedSeats) {
    ASSERT_EQ(shell::session_assign_seat(5, 5), 1);
    ASSERT_EQ(shell::session_assign_seat(6, 6), 2);
    ASSERT_EQ(shell::session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(shell::seat_is_participant(0), 0);  // no game selected

    selected_game = 2;  // go fish seats 2 to 8
    shell::room_update_participants(2);
    EXPECT_EQ(room_participant_mask, 0b101);
    EXPECT_EQ(room_participant_count, 2);
    struct Case {
        int32_t seat, participant;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {-1, 0}, {8, 0}};
    for (const Case &c : cases) EXPECT_EQ(shell::seat_is_participant(c.seat), c.participant) << c.seat;

    // A game that cannot seat the room has no participants: every connected
    // seat counts as playing.
    ASSERT_EQ(shell::session_assign_seat(7, 7), -1);  // no new seats mid-game
    selected_game = 0;
    ASSERT_EQ(shell::session_assign_seat(7, 7), 3);  // a free seat, not the one held for the phone that left
    selected_game = 1;  // tic-tac-toe seats exactly two; three are connected
    shell::room_update_participants(1);
    EXPECT_EQ(room_participant_mask, 0);
    EXPECT_EQ(room_participant_count, 0);
    EXPECT_EQ(shell::seat_is_participant(3), 1);
    EXPECT_EQ(shell::seat_is_participant(1), 0);
    EXPECT_EQ(shell::seat_is_participant(4), 0);
    shell::room_update_participants(0);
    EXPECT_EQ(room_participant_count, 0);
}

TEST_F(SessionSeatsTest, OutcomeMaskFallsBackOnlyForAnEmptyRoom) {
    room_active_mask = 0;
    room_participant_mask = 0;
    EXPECT_EQ(shell::room_outcome_mask(6), 6);
    room_participant_mask = 2;
    EXPECT_EQ(shell::room_outcome_mask(6), 0);
    room_active_mask = 3;
    EXPECT_EQ(shell::room_outcome_mask(6), 3);
}

TEST_F(SessionSeatsTest, SeatMaskHasOnlySeatsZeroToSevenOfAValidMask) {
    struct Case {
        int32_t mask, seat, has;
    } cases[] = {{0b101, 0, 1}, {0b101, 1, 0}, {0b101, 2, 1}, {255, 7, 1}, {256, 8, 0},
                 {-1, 0, 0},    {255, -1, 0},  {0, 0, 0},     {128, 7, 1}};
    for (const Case &c : cases) EXPECT_EQ(shell::seat_mask_has(c.mask, c.seat), c.has) << c.mask << " " << c.seat;
}

// The pregame card's seat panel follows every seat change.
TEST_F(SessionSeatsTest, SeatChangesReachThePregamePanel) {
    pregame_game_id = 2;  // an open card
    ASSERT_EQ(shell::session_assign_seat(5, 5), 1);
    EXPECT_EQ(pregame_active_mask, 0b11);
    EXPECT_EQ(pregame_connected_count, 2);
    ASSERT_EQ(shell::session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(pregame_active_mask, 0b1);
    EXPECT_EQ(pregame_connected_count, 1);
}

}  // namespace
}  // namespace guest_test
