// Phones that leave a hosted room, for good or for a moment, through the
// guest's tick and render and a fake room. In tic-tac-toe the host stays on
// the board with the friend's seat held and shown as reconnecting, may
// leave for the lobby, and a join naming the seat takes it back with the
// count of its commands; between games a new phone takes a seat held for a
// phone that is gone; at the results a phone that reloads keeps its rematch
// answer and the host's request. In word match the game plays out without
// the phone that left, and the results card lets the host back to the game
// list, or stay on it as it was.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/pregame.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/end_of_game_overlay_ready.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "hosted_room.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

constexpr int32_t kPhone = 2;  // the phone's connection id
constexpr int32_t kJoin = 1, kCommand = 2, kResponse = 3, kView = 4, kFlowChunk = 5;
constexpr int32_t kPlace = 2, kRematchAnswer = 19;
// The envelope's words: its kind, its chunk index and its payload's first.
constexpr size_t kKindWord = 2, kChunkWord = 14, kPayloadWord = 18;
// Points of the host's screen: the results card's "Play again" and "Lobby",
// and the return dialog's "Stay here" and "Go to lobby".
constexpr float kPlayAgainX = 824, kLobbyX = 1350, kCardButtonsY = 670;
constexpr float kStayX = 776, kGoToLobbyX = 1224, kDialogButtonsY = 630;

// What the end-of-game chunks last sent to a connection tell it: the flow's
// phase, reason and accepted seats (chunk 0), the seats it waits for and
// the rematch's seed (chunk 1); empty when none was sent.
struct FlowTold {
    std::vector<int32_t> flow, seat;
};
void note_flow_told(const std::vector<SentMessage> &sent, int32_t connection, FlowTold &told) {
    for (const SentMessage &m : sent) {
        if (m.connection != connection || m.word(kKindWord) != kFlowChunk) continue;
        if (m.word(kChunkWord) == 0) {
            told.flow = {m.word(kPayloadWord + 2), m.word(kPayloadWord + 14), m.word(kPayloadWord + 12)};
        } else {
            told.seat = {m.word(kPayloadWord + 6), m.word(kPayloadWord + 7)};
        }
    }
}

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
// Once the host has left it for the lobby, the new phone takes the lowest
// free seat and leaves the seat kept for the friend who is gone, and the room
// can play a two-player game with the players in seats 0 and 2; the friend,
// back after all, takes its own seat again.
TEST_F(SeatLeaves, BetweenGamesANewPhoneLeavesTheHeldSeatToItsPhone) {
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
    EXPECT_EQ(session::seats::stable_handle[2], kOtherPhone);
    EXPECT_EQ(session::seats::connected[2], 1);
    EXPECT_EQ(session::seats::stable_handle[1], kPhone);
    EXPECT_EQ(session::seats::connected[1], 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(shell::pregame_open(1, room_active_mask, room_connected_count), 1);
    EXPECT_EQ(pregame_unavailable, 0);

    room.message(kPhone, phone_envelope(kJoin, 0, 0, 1, 1));
    app_tick();
    EXPECT_EQ(session::seats::stable_handle[1], kPhone);
    EXPECT_EQ(session::seats::connected[1], 1);
    EXPECT_EQ(room_connected_count, 3);
}

// The host wins the game on the top row (the phone's second mark on 3)
// and the results card is up.
class ReloadAtTheResults : public SeatLeaves {
protected:
    void SetUp() override {
        SeatLeaves::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 1), 0);
        phone_sends({kPlace, 3});
        ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 2), 0);
        tick_until_results_card();
        ASSERT_EQ(shell::terminal_flow_phase(), 1);
        room.take_sent();
    }
    // The phone's next command, taken by the host's tick.
    void phone_sends(std::vector<int32_t> payload) {
        room.message(kPhone, ttt_envelope(kCommand, kPhone, 1, ++sequence_, payload));
        app_tick();
        note_flow_told(room.take_sent(), kPhone, told);
    }
    // The page reloads: its socket closes, and the new page joins naming its
    // seat with the same resume credential, so the same connection.
    void phone_reloads() {
        room.disconnect(kPhone);
        app_tick();
        guest_entry_render();
        paused_phase = shell::terminal_flow_phase();
        paused_chips = shell::overlay_ready_mask();
        room.take_sent();
        room.message(kPhone, ttt_envelope(kJoin, 0, 1, 0));
        app_tick();
        guest_entry_render();
        note_flow_told(room.take_sent(), kPhone, told);
        ASSERT_EQ(session::seats::connected[1], 1);
    }
    int32_t sequence_ = 1;  // the phone placed its mark on 4 with sequence 1
    int32_t paused_phase = -1, paused_chips = -2;
    FlowTold told;
};

// The phone says it is ready, then reloads: back, it is still ready, as the
// host's card shows it throughout, and it is told so; the host's "Play
// again" starts the next game at once.
TEST_F(ReloadAtTheResults, APhoneReadyBeforeTheRequestStaysReady) {
    phone_sends({kRematchAnswer, 1});
    ASSERT_EQ(shell::terminal_flow_accepted_mask(), 0b10);
    ASSERT_NO_FATAL_FAILURE(phone_reloads());
    EXPECT_EQ(paused_phase, 6);
    EXPECT_EQ(paused_chips, 0b10) << "the host's Ready chip stays through the pause";
    EXPECT_EQ(shell::terminal_flow_phase(), 1);
    EXPECT_EQ(shell::terminal_flow_accepted_mask(), 0b10);
    EXPECT_EQ(shell::overlay_ready_mask(), 0b10);
    EXPECT_EQ(told.flow, (std::vector<int32_t>{1, 4, 0b10}));  // settled, everyone back, seat 1 ready
    tap(kPlayAgainX, kCardButtonsY);
    EXPECT_EQ(shell::terminal_flow_phase(), 7) << "the request found everyone ready";
    expect_board({0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// The host asks, and the phone reloads before it answers: back, the
// request stands with its seed and the phone is asked again; its accept
// starts the next game.
TEST_F(ReloadAtTheResults, TheHostsRequestOutlastsAReload) {
    tap(kPlayAgainX, kCardButtonsY);
    ASSERT_EQ(shell::terminal_flow_phase(), 2);
    int32_t seed = shell::terminal_flow_rematch_seed();
    ASSERT_NO_FATAL_FAILURE(phone_reloads());
    EXPECT_EQ(paused_phase, 6);
    EXPECT_EQ(paused_chips, 0b01) << "the paused request shows the host ready";
    EXPECT_EQ(shell::terminal_flow_phase(), 2);
    EXPECT_EQ(shell::terminal_flow_rematch_seed(), seed);
    EXPECT_EQ(shell::terminal_flow_interruption_reason(), 0);
    EXPECT_EQ(told.flow, (std::vector<int32_t>{2, 0, 0b01}));
    EXPECT_EQ(told.seat, (std::vector<int32_t>{0b10, seed}));  // still asked
    phone_sends({kRematchAnswer, 1});
    EXPECT_EQ(shell::terminal_flow_phase(), 7);
    expect_board({0, 0, 0, 0, 0, 0, 0, 0, 0});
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

// The game over with a player gone, the host's "Lobby", then "Stay here":
// the flow, the host's card and what the phone that stayed is told are all
// as they were before the dialog, the rematch paused for the player gone.
TEST_F(PartyPhoneLeaves, StayHereKeepsTheCardAsItWas) {
    room.disconnect(kLeaves);
    for (int tick = 0; tick < 60 * 60 * 5 && shell::terminal_flow_is_open() == 0; ++tick) app_tick();
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    tick_until_results_card();
    FlowTold told;
    note_flow_told(room.take_sent(), kStays, told);
    guest_entry_render();
    const std::vector<int32_t> flow = {shell::terminal_flow_phase(),         shell::terminal_flow_interruption_reason(),
                                       shell::terminal_flow_connected_mask(), shell::terminal_flow_requested_mask(),
                                       shell::terminal_flow_accepted_mask(),  shell::terminal_flow_rematch_seed()};
    const uint32_t message = shell::game_shell_results_message();
    const FlowTold told_before = told;
    ASSERT_EQ(flow[0], 6);
    ASSERT_EQ(flow[1], 2);
    ASSERT_FALSE(told_before.flow.empty());
    EXPECT_EQ(told_before.flow[0], 6);

    tap(kLobbyX, kCardButtonsY);
    ASSERT_EQ(game_shell_state::modal, 3);
    note_flow_told(room.take_sent(), kStays, told);
    EXPECT_EQ(told.flow[0], 8);
    tap(kStayX, kDialogButtonsY);
    for (int tick = 0; tick < 5; ++tick) app_tick();
    guest_entry_render();
    note_flow_told(room.take_sent(), kStays, told);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ((std::vector<int32_t>{shell::terminal_flow_phase(), shell::terminal_flow_interruption_reason(),
                                    shell::terminal_flow_connected_mask(), shell::terminal_flow_requested_mask(),
                                    shell::terminal_flow_accepted_mask(), shell::terminal_flow_rematch_seed()}),
              flow);
    EXPECT_EQ(shell::game_shell_results_message(), message);
    EXPECT_EQ(game_shell_state::terminal_phase, 6);
    EXPECT_EQ(told.flow, told_before.flow) << "the phone is told what the host shows";
    EXPECT_EQ(told.seat, told_before.seat);
}

TEST_F(PartyPhoneLeaves, GoToLobbyReturnsTheRoomToTheGameList) {
    room.disconnect(kLeaves);
    for (int tick = 0; tick < 60 * 60 * 5 && shell::terminal_flow_is_open() == 0; ++tick) app_tick();
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(app::lobby, 3);
    tick_until_results_card();
    tap(kLobbyX, kCardButtonsY);
    EXPECT_EQ(game_shell_state::modal, 3);
    tap(kGoToLobbyX, kDialogButtonsY);
    for (int tick = 0; tick < 5; ++tick) app_tick();
    EXPECT_EQ(shell::terminal_flow_is_open(), 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::lobby, 1);
}

}  // namespace
}  // namespace guest_test
