// The network pump, tick by tick through a fake room server: what a phone's
// join and commands get back byte for byte, what is met with silence, how a
// seat is taken back, local-only mode, and the end-of-tick broadcast with its
// retries.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope_record.h"
#include "guest/shell/net_session.h"
#include "guest/shell/room_session.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "join_goldens.h"
#include "test_game.h"

namespace guest_test {
namespace {

class PumpTest : public GuestCoreTest {
protected:
    FakeRoom room;

    // The program's start: a new session with the host at seat 0.
    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }

    std::vector<SentMessage> tick() {
        app_tick();
        return room.take_sent();
    }
    // A phone on this connection asks for a seat (or names one) and the
    // tick serves it.
    std::vector<SentMessage> join(int32_t connection, int32_t seat = -1, int32_t sequence = 1) {
        room.message(connection, phone_envelope(1, session::session_epoch, 0, seat, sequence));
        return tick();
    }
    std::vector<SentMessage> command(int32_t connection, int32_t seat, int32_t sequence, std::vector<int32_t> payload) {
        room.message(connection,
                     phone_envelope(2, session::session_epoch, connection, seat, sequence, payload, selected_game));
        return tick();
    }
};

TEST_F(PumpTest, FirstJoinGetsTheKnownAnswerAndRoomView) {
    room_catalog_focus_game_id = 1;  // the catalog opens on the first game
    room.message(2, phone_envelope(1, 1, 0, -1, 1));
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].connection, 2);
    EXPECT_EQ(sent[0].hex(), kFirstJoinAnswer);

    const SentMessage &view = sent[1];
    EXPECT_EQ(view.connection, 2);
    const int32_t header[] = {0x4D455445, 1, 4, 0, 0, 1, 1, 1, 2, 1, 0, 0, 0, 16, 0, 1, 2};
    for (size_t w = 0; w < std::size(header); ++w) EXPECT_EQ(view.word(w), header[w]) << "word " << w;
    EXPECT_EQ(view.word(17), kFirstViewHash);
    const int32_t room_view[] = {1, 1, 1, 3, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};  // the host at home
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(view.word(18 + k), room_view[k]) << "view word " << k;
    EXPECT_EQ(view.word(34), kFirstViewChecksum);
    EXPECT_EQ(view.word(35), 36);
    EXPECT_EQ(network_session_last_result, 1);
    EXPECT_EQ(network_session_connection_seats[1], 2);

    // Later ticks have nothing to send: the seat is current.
    EXPECT_TRUE(tick().empty());
}

// A phone without a seat cannot know the epoch: a join naming epoch 0 is
// answered exactly as one naming the current epoch, and the answer carries
// the epoch, even sessions later.
TEST_F(PumpTest, JoinWithEpochZeroNamesTheCurrentEpoch) {
    room.message(2, phone_envelope(1, 0, 0, -1, 1));
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].hex(), kFirstJoinAnswer);

    ASSERT_EQ(guest_entry_main(), 0);  // a new session: epoch 2
    room.take_sent();
    room.message(3, phone_envelope(1, 0, 0, -1, 1));
    sent = tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(7), 2);
    EXPECT_EQ(sent[0].word(9), 1);
    EXPECT_EQ(sent[1].word(18 + 2), 1);  // the room view names the seat

    // Commands must carry the epoch itself.
    room.message(3, phone_envelope(2, 0, 3, 1, 1, {5, 0}));
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
}

struct Silence {
    const char *why;
    int32_t game;           // selected before the message arrives
    EnvelopeWords message;  // from connection 3, which holds seat 1
};

// Envelopes that acceptance refuses get no answer, and change nothing.
TEST_F(PumpTest, RefusedEnvelopesAreMetWithSilence) {
    auto with = [](EnvelopeWords words, size_t index, int32_t value) {
        words[index] = value;
        reseal(words);
        return words;
    };
    auto unsealed = [](EnvelopeWords words) {
        words[34] ^= 1;
        return words;
    };
    const EnvelopeWords join_free = phone_envelope(1, 1, 0, -1, 1);
    const Silence cases[] = {
        {"join from a seated phone asking for a new seat during a game", 2, phone_envelope(1, 1, 0, -1, 1, {}, 2)},
        {"join for another game", 2, phone_envelope(1, 1, 0, 1, 1, {}, 4)},
        {"join naming another connection", 0, with(join_free, 8, 9)},
        {"join with a payload", 0, phone_envelope(1, 1, 0, -1, 1, {1})},
        {"join in another epoch", 0, with(join_free, 7, 7)},
        {"join naming a connected seat", 0, phone_envelope(1, 1, 0, 1, 1)},
        {"command from a seat not bound to the connection", 0, phone_envelope(2, 1, 3, 2, 1, {5, 0})},
        {"command naming another connection", 0, phone_envelope(2, 1, 4, 1, 1, {5, 0})},
        {"command for a game not selected", 0, phone_envelope(2, 1, 3, 1, 1, {2, 4}, 1)},
        {"command in epoch 0", 0, phone_envelope(2, 0, 3, 1, 1, {5, 0})},
        {"command without payload", 0, phone_envelope(2, 1, 3, 1, 1, {})},
        {"command with four payload words", 0, phone_envelope(2, 1, 3, 1, 1, {4, 1, 2, 0})},
        {"kind 0", 0, phone_envelope(2, 1, 3, 1, 1, {0, 1})},
        {"kind 21", 0, phone_envelope(2, 1, 3, 1, 1, {21, 1})},
        {"kind 16 with tic-tac-toe selected", 1, phone_envelope(2, 1, 3, 1, 1, {16, 1, 1}, 1)},
        {"checkers with two words", 4, phone_envelope(2, 1, 3, 1, 1, {7, 9}, 4)},
        {"checkers to square 40", 4, phone_envelope(2, 1, 3, 1, 1, {7, 9, 40}, 4)},
        {"word match choice 6", 6, phone_envelope(2, 1, 3, 1, 1, {9, 6}, 6)},
        {"return to the lobby with an argument", 0, phone_envelope(2, 1, 3, 1, 1, {20, 0})},
        {"an envelope kind the host sends", 0, with(join_free, 2, 3)},
        {"a broken checksum", 0, unsealed(phone_envelope(2, 1, 3, 1, 1, {5, 0}))},
    };
    for (const Silence &c : cases) {
        SetUp();
        ASSERT_EQ(join(3).size(), 2u) << c.why;
        selected_game = c.game;
        int32_t revision = session::revision;
        room.message(3, c.message);
        EXPECT_TRUE(tick().empty()) << c.why;
        EXPECT_EQ(network_session_last_result, 2) << c.why;
        EXPECT_EQ(session::revision, revision) << c.why;
        EXPECT_EQ(session::seats::last_processed_sequence[1], 0) << c.why;
        TearDown();
    }
}

// A command from the right seat with a sequence already used is answered
// with 6, and the seat's view follows.
TEST_F(PumpTest, StaleSequenceIsAnsweredWithSix) {
    ASSERT_EQ(join(3).size(), 2u);
    std::vector<SentMessage> sent = command(3, 1, 1, {5, 0});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(18), 4);  // passed validation; selecting a game is the host's
    EXPECT_EQ(sent[0].word(11), 1);  // ack
    sent = command(3, 1, 1, {5, 0});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(2), 3);
    EXPECT_EQ(sent[0].word(10), 1);  // the request's sequence, echoed
    EXPECT_EQ(sent[0].word(11), 1);
    EXPECT_EQ(sent[0].word(18), 6);
    EXPECT_EQ(sent[0].word(19), session::revision);
    EXPECT_EQ(sent[1].word(2), 4);
    EXPECT_EQ(network_session_response_result, 6);
}

TEST_F(PumpTest, NamingAFreeSeatTakesTheLowestFreeSeat) {
    std::vector<SentMessage> sent = join(4, 5);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(9), 1);
    EXPECT_EQ(network_session_connection_seats[1], 4);
    EXPECT_EQ(network_session_connection_seats[5], -1);
}

// A response that cannot be encoded (here: a shared-table game the registry
// does not implement has no pack) is a refusal: nothing is sent, so the
// outbound bytes of the last message never go out again in its place. The
// command itself was applied and consumed its sequence.
TEST_F(PumpTest, AResponseThatDoesNotEncodeIsNotSent) {
    ASSERT_EQ(join(3).size(), 2u);
    selected_game = 21;
    // No shared-table game is running: the frame answers 6.
    EnvelopeWords words = phone_envelope(2, 1, 3, 1, 1, {16, 2, -3}, 21);
    words[4] = -1;  // the room's pack id for that game
    words[5] = 0;
    words[6] = 0;
    reseal(words);
    room.message(3, words);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
    EXPECT_EQ(session::seats::last_processed_sequence[1], 1);
    EXPECT_EQ(network_session_response_result, 6);
    EXPECT_EQ(family_table_last_session_sequence[1], 0);
}

// A phone that lost its connection takes its seat back by number and goes
// on from the ack of that answer.
TEST_F(PumpTest, RejoinResumesAtAckPlusOne) {
    ASSERT_EQ(join(3).size(), 2u);
    ASSERT_EQ(command(3, 1, 1, {5, 0}).size(), 2u);
    ASSERT_EQ(command(3, 1, 2, {5, 0}).size(), 2u);

    room.disconnect(3);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 3);
    EXPECT_EQ(session::seats::connected[1], 0);
    EXPECT_EQ(network_session_connection_seats[1], -1);

    room.disconnect(3);  // no seat any more
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);

    std::vector<SentMessage> sent = join(3, 1, 9);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(9), 1);
    EXPECT_EQ(sent[0].word(10), 9);
    int32_t ack = sent[0].word(11);
    EXPECT_EQ(ack, 2);
    sent = command(3, 1, ack + 1, {5, 0});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(18), 4);
    EXPECT_EQ(sent[0].word(11), ack + 1);
}

// Between games a new phone takes a free seat, not the one held for a phone
// that has gone, even when it names that seat; the phone that left, back
// later, takes its own seat with its count of commands.
TEST_F(PumpTest, BetweenGamesANewPhoneLeavesAHeldSeatToItsPhone) {
    ASSERT_EQ(join(3).size(), 2u);
    ASSERT_EQ(command(3, 1, 1, {5, 0}).size(), 2u);
    room.disconnect(3);
    tick();
    std::vector<SentMessage> sent = join(8, 1);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(9), 2);
    EXPECT_EQ(sent[0].word(11), 0);  // its own count
    EXPECT_EQ(session::seats::stable_handle[1], 3);
    sent = join(3, 1, 2);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(9), 1);
    EXPECT_EQ(sent[0].word(11), 1);
    EXPECT_EQ(room_connected_count, 3);
}

// With the host and seven phones seated, a new phone's join is answered at
// once with no seat and the room-full result, and nothing else is sent to
// it; a seated phone's rejoin is unaffected, and once a phone has left the
// next join takes its seat.
TEST_F(PumpTest, APhoneBeyondTheLastSeatIsToldTheRoomIsFull) {
    for (int32_t connection = 3; connection <= 9; ++connection) ASSERT_GE(join(connection).size(), 2u) << connection;
    ASSERT_EQ(shell::session_connected_count(), shell::kSeatCount);

    std::vector<SentMessage> sent = join(10, -1, 4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].connection, 10);
    EXPECT_EQ(sent[0].word(shell::kWordKind), 3);
    EXPECT_EQ(sent[0].word(shell::kWordConnection), 10);
    EXPECT_EQ(sent[0].word(shell::kWordSeat), -1);
    EXPECT_EQ(sent[0].word(shell::kWordSequence), 4);
    EXPECT_EQ(sent[0].word(shell::kWordPayloadCount), 2);
    EXPECT_EQ(sent[0].word(shell::kWordPayload), shell::kResultRoomFull);
    EXPECT_EQ(network_session_last_result, 2);
    EXPECT_EQ(shell::net_seat_of_connection(10), -1);
    EXPECT_TRUE(tick().empty());

    room.disconnect(5);
    tick();
    sent = join(10, -1, 5);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(shell::kWordSeat), 3);
    EXPECT_EQ(sent[0].word(shell::kWordPayload), 0);
}

// During a game a phone can only take back its own seat. One that was away
// when the game was selected does not play it and sees the room as a
// spectator (role 2); one that plays it gets the game's view.
TEST_F(PumpTest, DuringAGameOnlySeatsAreTakenBack) {
    install_test_game(16);
    ASSERT_EQ(join(3).size(), 2u);
    ASSERT_EQ(join(4).size(), 3u);
    room.disconnect(4);
    tick();
    selected_game = kTestGameId;
    shell::room_update_participants(kTestGameId);
    ASSERT_EQ(room_participant_mask, 0b11);

    EXPECT_EQ(join(5).size(), 1u);  // no new players mid-game: told so, sent no view
    room.disconnect(3);
    tick();
    std::vector<SentMessage> sent = join(3, 1);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(3), kTestGameId);
    EXPECT_EQ(sent[1].word(3), kTestGameId);
    EXPECT_EQ(sent[1].word(18), test_game_view_word(1, 0));

    sent = join(4, 2);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].word(3), 0);
    EXPECT_EQ(sent[1].word(3), 0);
    EXPECT_EQ(sent[1].word(18 + 1), 2);  // role: not playing the selected game
}

// A join is judged by the seat it asks for, not by the game, pack or rules
// the page last saw, which a page back from a reload cannot know are still
// the room's: it is answered with the room's identity.
TEST_F(PumpTest, AJoinIsAnsweredWithTheRoomsIdentityWhateverItLastSaw) {
    struct Stale {
        const char *why;
        size_t word;
        int32_t value;
    };
    const Stale cases[] = {{"another pack", 4, 1}, {"other rules", 5, 2}, {"a game's", 3, 4}};
    for (const Stale &c : cases) {
        SetUp();
        EnvelopeWords words = phone_envelope(1, 1, 0, -1, 1);
        words[c.word] = c.value;
        reseal(words);
        room.message(4, words);
        std::vector<SentMessage> sent = tick();
        ASSERT_EQ(sent.size(), 2u) << c.why;
        EXPECT_EQ(sent[0].word(9), 1) << c.why;
        for (size_t w : {3, 4}) EXPECT_EQ(sent[0].word(w), 0) << c.why << " word " << w;
        for (size_t w : {5, 6}) EXPECT_EQ(sent[0].word(w), 1) << c.why << " word " << w;
        TearDown();
    }
}

// A new phone while a game is on is told so in the tick it asks: a response
// with no seat and result 12 (wrong phase), and no view. When the game is
// left for the lobby the room seats it, unasked: its answer (seat and result
// 0) and its view. One that left meanwhile is forgotten, and one that finds
// the room full is told so.
TEST_F(PumpTest, ANewPhoneDuringAGameIsToldAtOnceAndSeatedWhenTheGameIsLeft) {
    install_test_game(16);
    ASSERT_EQ(join(3).size(), 2u);
    selected_game = kTestGameId;
    shell::room_update_participants(kTestGameId);
    for (int32_t connection : {5, 6}) {
        std::vector<SentMessage> sent = join(connection, -1, 7);
        ASSERT_EQ(sent.size(), 1u) << connection;
        EXPECT_EQ(sent[0].connection, connection);
        EXPECT_EQ(sent[0].word(9), -1);   // no seat
        EXPECT_EQ(sent[0].word(10), 7);   // its join's sequence
        EXPECT_EQ(sent[0].word(13), 2);
        EXPECT_EQ(sent[0].word(18), 12);  // wrong phase: a game is on
    }
    EXPECT_EQ(join(5, 2).size(), 1u);  // naming a seat that is not its own
    room.disconnect(6);
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(tick().empty());  // nothing more while the game is on
    EXPECT_EQ(room_connected_count, 2);

    selected_game = 0;
    shell::room_update_participants(0);
    std::vector<SentMessage> sent = tick();
    std::vector<SentMessage> to_five;
    for (const SentMessage &m : sent) {
        EXPECT_NE(m.connection, 6);
        if (m.connection == 5) to_five.push_back(m);
    }
    ASSERT_EQ(to_five.size(), 2u);
    EXPECT_EQ(to_five[0].word(9), 2);
    EXPECT_EQ(to_five[0].word(18), 0);
    EXPECT_EQ(to_five[1].word(9), 2);
    EXPECT_EQ(to_five[1].word(18 + 2), 2);  // its room view names the seat
    EXPECT_EQ(network_session_connection_seats[2], 5);
    EXPECT_EQ(room_connected_count, 3);
    EXPECT_TRUE(tick().empty());

    // Five more phones fill the room during the next game; the sixth, for
    // which no seat is left, is told at once that the room is full rather
    // than left waiting, and is not seated when the game is left nor when a
    // seat frees later.
    selected_game = kTestGameId;
    for (int32_t connection = 10; connection <= 14; ++connection) EXPECT_EQ(join(connection).size(), 1u);
    sent = join(15);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].word(9), -1);
    EXPECT_EQ(sent[0].word(18), shell::kResultRoomFull);
    selected_game = 0;
    for (const SentMessage &m : tick()) EXPECT_NE(m.connection, 15);
    EXPECT_EQ(room_connected_count, 8);
    EXPECT_EQ(network_session_connection_seats[7], 14);
    EXPECT_TRUE(tick().empty());
    room.disconnect(10);
    tick();
    EXPECT_EQ(shell::net_seat_of_connection(15), -1);
}

// Practice is local only: messages and closes are ignored, connections are
// still counted as events, and nothing is broadcast.
TEST_F(PumpTest, LocalOnlyIgnoresTheNetwork) {
    ASSERT_EQ(join(3).size(), 2u);
    network_session_local_only = 1;
    room.message(4, phone_envelope(1, 1, 0, -1, 1));
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
    room.disconnect(3);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
    EXPECT_EQ(session::seats::connected[1], 1);
    room.connect(5);
    tick();
    EXPECT_EQ(network_session_last_result, 1);

    session::revision += 1;
    shell::net_broadcast_reset();
    EXPECT_EQ(shell::net_broadcast_snapshots(), 0);
    EXPECT_TRUE(room.take_sent().empty());
}

// A tick handles the events waiting, one after another, until the room has
// none or one cannot be read; the outcome kept is the last event's.
TEST_F(PumpTest, OtherEventsAreDroppedAndAnUnreadableOneEndsTheTicksPolls) {
    room.raw(2, 0, {});
    room.raw(6, 3, {});
    room.raw(3, 3, std::vector<uint8_t>(145, 0));  // too long to read: lost
    room.raw(3, 3, std::vector<uint8_t>(143, 0));
    room.message(3, phone_envelope(1, 1, 0, -1, 1));
    struct Tick {
        int32_t polls, outcome;
        size_t sent;
    };
    const Tick ticks[] = {{3, 2, 0}, {3, 1, 2}, {1, 0, 0}};
    for (const Tick &t : ticks) {
        int32_t polls = room.polls;
        std::vector<SentMessage> sent = tick();
        EXPECT_EQ(room.polls, polls + t.polls);
        EXPECT_EQ(network_session_last_result, t.outcome);
        EXPECT_EQ(sent.size(), t.sent);
    }
}

// A seated phone floods the room with commands: the ticks work the backlog
// off a bounded run at a time, and another phone's command queued behind the
// flood is answered within a second (60 ticks).
TEST_F(PumpTest, ACommandQueuedBehindAFloodIsAnsweredWithinASecond) {
    ASSERT_EQ(join(3).size(), 2u);
    ASSERT_EQ(join(4).size(), 3u);
    for (int32_t sequence = 1; sequence <= 256; ++sequence) {
        room.message(3, phone_envelope(2, 1, 3, 1, sequence, {5, 0}));
    }
    room.message(4, phone_envelope(2, 1, 4, 2, 1, {5, 0}));

    int32_t ticks = 0;
    bool answered = false;
    while (!answered && ticks < 60) {
        int32_t polls = room.polls;
        for (const SentMessage &message : tick()) {
            answered = answered || (message.connection == 4 && message.word(2) == 3);
        }
        ticks += 1;
        EXPECT_LE(room.polls - polls, shell::kNetEventsPerTick);
    }
    EXPECT_TRUE(answered) << "no answer within " << ticks << " ticks";
    EXPECT_EQ(session::seats::last_processed_sequence[1], 256);
    EXPECT_EQ(session::seats::last_processed_sequence[2], 1);
}

// A send the room refuses is not tried again within the tick; the seat's
// view goes out with a later broadcast, and the answer never does.
TEST_F(PumpTest, FailedSendIsRetriedOnlyByALaterBroadcast) {
    room.send_result = -2;
    room.message(3, phone_envelope(1, 1, 0, -1, 1));
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
    EXPECT_EQ(network_session_last_send_result, -2);
    EXPECT_EQ(network_session_connection_seats[1], 3);
    EXPECT_EQ(network_session_seat_snapshot_revisions[1], -1);
    EXPECT_NE(network_session_broadcast_revision, session::revision);

    EXPECT_TRUE(tick().empty());  // still refused
    room.send_result = 0;
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].word(2), 4);
    EXPECT_EQ(sent[0].word(16), session::revision);
    EXPECT_EQ(network_session_broadcast_revision, session::revision);
    EXPECT_TRUE(tick().empty());
}

TEST_F(PumpTest, BroadcastResetSendsEveryViewAgain) {
    ASSERT_EQ(join(3).size(), 2u);
    // Seat 2's join raises the revision: seat 1 is sent its view at the end
    // of that tick, after seat 2's answer and view.
    std::vector<SentMessage> sent = join(4);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].connection, 3);
    EXPECT_TRUE(tick().empty());

    shell::net_broadcast_reset();
    sent = tick();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].connection, 3);
    EXPECT_EQ(sent[1].connection, 4);
    for (const SentMessage &message : sent) EXPECT_EQ(message.word(2), 4);
    EXPECT_TRUE(tick().empty());
}

// A seat update sends the view's chunks; a view that cannot be built sends
// nothing and leaves the seat behind, to be tried at every broadcast.
TEST_F(PumpTest, SeatUpdatesSendEveryChunkOfTheGameView) {
    install_test_game(33);
    ASSERT_EQ(join(3).size(), 2u);
    selected_game = kTestGameId;
    shell::room_update_participants(kTestGameId);
    session::revision += 1;
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 3u);
    const int32_t counts[] = {16, 16, 1};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].word(3), kTestGameId);
        EXPECT_EQ(sent[i].word(13), counts[i]);
        EXPECT_EQ(sent[i].word(14), i);
        EXPECT_EQ(sent[i].word(15), 3);
        EXPECT_EQ(sent[i].word(17), test_game_view_hash(1, session::revision));
        EXPECT_EQ(sent[i].word(18), test_game_view_word(1, 16 * i));
    }

    set_test_game_view_words(65);
    session::revision += 1;
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(network_session_last_result, 2);
    EXPECT_TRUE(tick().empty());
    set_test_game_view_words(64);
    sent = tick();
    ASSERT_EQ(sent.size(), 4u);
    for (const SentMessage &message : sent) EXPECT_EQ(message.word(13), 16);
}

}  // namespace
}  // namespace guest_test
