// Phones that leave a hosted room for good, through the guest's tick and
// render and a fake room. In tic-tac-toe the host stays on the board with
// the friend's seat held and shown as reconnecting, may leave for the
// lobby, and a join naming the seat takes it back with the count of its
// commands; between games a new phone takes a seat held for a phone that
// is gone. In word match the game plays out without the phone that left,
// and the results card lets the host back to the game list.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "shell/results_hold_support.h"
#include "hosted_room.h"
#include "guest/core/app.h"
#include "guest/core/app_navigation.h"
#include "guest/core/app_start.h"
#include "guest/core/game_registry.h"
#include "guest/core/guest_entries.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/game_shell.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/pregame.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/terminal_flow.h"

namespace guest_test {
namespace {

constexpr int32_t kPhone = 2;  // the phone's connection id
constexpr int32_t kJoin = 1, kCommand = 2, kResponse = 3, kView = 4;
constexpr int32_t kPlace = 2;

class SeatLeaves : public HostedRoom {
protected:
    // The host opens the room, the phone takes seat 1, the host starts
    // tic-tac-toe and the two each place a mark: 0 for the host, 4 for the
    // phone.
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_room({kPhone}));
        app_start_game(1);
        app_tick();
        ASSERT_EQ(app::lobby, 2);
        ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 0), 0);
        room.message(kPhone, ttt_envelope(kCommand, kPhone, 1, 1, {kPlace, 4}));
        app_tick();
        ASSERT_EQ(tic_tac_toe::board[4], 2);
        room.take_sent();
    }
    // A phone's envelope with tic-tac-toe's identity.
    static EnvelopeWords ttt_envelope(int32_t kind, int32_t connection, int32_t seat, int32_t sequence,
                                      std::vector<int32_t> payload = {}) {
        EnvelopeWords words = phone_envelope(kind, session::session_epoch, connection, seat, sequence, payload, 1);
        words[4] = game_registry_pack_id(1);
        reseal(words);
        return words;
    }
    static void expect_board(const std::vector<int32_t> &marks) {
        for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(tic_tac_toe::board[cell], marks[cell]) << cell;
    }
    // The phone leaves and the host's tick takes the closed connection.
    void phone_leaves() {
        room.disconnect(kPhone);
        app_tick();
        room.take_sent();
    }
};

// The host stays on the board: the friend's seat is held and shown as
// reconnecting, the host may play its own turn and wait, or leave for the
// lobby, where the invite says whose seat is kept.
TEST_F(SeatLeaves, TheHostStaysOnTheBoardAndMayLeaveForTheLobby) {
    phone_leaves();
    EXPECT_EQ(session::seats::assigned[1], 1);  // the seat is kept for them
    EXPECT_EQ(session::seats::connected[1], 0);
    EXPECT_EQ(ui_seat_departed(1), 1);
    EXPECT_EQ(app::lobby, 2);
    guest_entry_render();
    EXPECT_EQ(game_shell_state::active, 1);
    EXPECT_EQ(app::game_started, 1);
    ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 8), 0);
    for (int tick = 0; tick < 120; ++tick) app_tick();
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(tic_tac_toe::current_seat, 1);  // the board waits for the friend
    expect_board({1, 0, 0, 0, 2, 0, 0, 0, 1});

    tap(80, 50);  // back
    EXPECT_EQ(game_shell_state::modal, 2);
    tap(1224, 630);  // "Leave"
    app_tick();
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::lobby, 0);               // the invite: the host is alone
    EXPECT_EQ(host_lobby_state::phase, 5);  // "A friend dropped out", "Their seat is saved;"
    EXPECT_EQ(session::seats::assigned[1], 1);
}

TEST_F(SeatLeaves, AJoinNamingTheSeatTakesItBackAndTheGameGoesOn) {
    phone_leaves();
    // Back with the same connection id (the same resume credential), naming
    // its seat: answered at once with its count of commands, then its view.
    room.message(kPhone, ttt_envelope(kJoin, 0, 1, 0));
    app_tick();
    std::vector<SentMessage> sent = room.take_sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(2), kResponse);
    EXPECT_EQ(sent[0].word(9), 1);   // seat 1
    EXPECT_EQ(sent[0].word(11), 1);  // ack: its one command so far
    EXPECT_EQ(sent[0].word(18), 0);  // accepted
    EXPECT_EQ(sent[1].word(2), kView);
    EXPECT_EQ(sent[1].word(3), 1);  // tic-tac-toe's view
    EXPECT_EQ(session::seats::connected[1], 1);

    EXPECT_EQ(host_lobby_state::phase, 4);
    EXPECT_EQ(host_invite_visible, 0);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(game_shell_state::active, 1);
    expect_board({1, 0, 0, 0, 2, 0, 0, 0, 0});

    ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 8), 0);
    room.message(kPhone, ttt_envelope(kCommand, kPhone, 1, 2, {kPlace, 2}));
    app_tick();
    sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].word(18), 0);
    expect_board({1, 0, 2, 0, 2, 0, 0, 0, 1});
}

// A new phone may not sit down in the middle of a game: it is told so.
// Once the host has left it for the lobby, the new phone takes the seat kept
// for the friend who is gone, so the room can play a two-player game again;
// the friend, back after all, joins as a new phone on the next seat.
TEST_F(SeatLeaves, BetweenGamesANewPhoneTakesTheHeldSeat) {
    phone_leaves();
    constexpr int32_t kOtherPhone = 5;
    room.message(kOtherPhone, ttt_envelope(kJoin, 0, -1, 0));
    app_tick();
    std::vector<SentMessage> told = room.take_sent();
    ASSERT_EQ(told.size(), 1u);  // a game is on: no seat yet
    EXPECT_EQ(told[0].word(9), -1);
    EXPECT_EQ(told[0].word(18), 12);
    EXPECT_EQ(session::seats::stable_handle[1], kPhone);

    app_return_to_lobby();
    app_tick();
    room.message(kOtherPhone, phone_envelope(kJoin, 0, 0, -1, 1));
    for (int tick = 0; tick < 30; ++tick) app_tick();
    EXPECT_EQ(session::seats::stable_handle[1], kOtherPhone);
    EXPECT_EQ(session::seats::connected[1], 1);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(shell::pregame_open(1, room_active_mask, room_connected_count), 1);
    EXPECT_EQ(pregame_unavailable, 0);

    room.message(kPhone, phone_envelope(kJoin, 0, 0, 1, 1));
    app_tick();
    EXPECT_EQ(session::seats::stable_handle[2], kPhone);
    EXPECT_EQ(room_connected_count, 3);
}

// Word match with two phones, one of which leaves for good: the game plays
// out with the other, and at its end "Lobby" and "Go to lobby" take the
// room back to the game list with the phone that stayed.
class PartyPhoneLeaves : public HostedRoom {
protected:
    static constexpr int32_t kStays = 2, kLeaves = 3;
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_room({kStays, kLeaves}));
        app_start_game(6);
        app_tick();
        ASSERT_EQ(app::lobby, 2);
    }
};

TEST_F(PartyPhoneLeaves, GoToLobbyReturnsTheRoomToTheGameList) {
    room.disconnect(kLeaves);
    for (int tick = 0; tick < 60 * 60 * 5 && shell::terminal_flow_is_open() == 0; ++tick) app_tick();
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(app::lobby, 3);
    tick_until_results_card();
    tap(1350, 670);  // "Lobby"
    EXPECT_EQ(game_shell_state::modal, 3);
    tap(1224, 630);  // "Go to lobby"
    for (int tick = 0; tick < 5; ++tick) app_tick();
    EXPECT_EQ(shell::terminal_flow_is_open(), 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::lobby, 1);
}

}  // namespace
}  // namespace guest_test
