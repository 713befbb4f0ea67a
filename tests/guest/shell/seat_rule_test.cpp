// The seat rule on the room's ways in, tick by tick through a fake room
// server: a newcomer takes a free seat first and a seat held for a phone
// that left only when none is free (the one held longest); a phone that comes
// back finds its own seat while it is still held for it; while a game is on
// a newcomer is told at once whether a seat will be there for it, and the
// seat promised to it is the one it gets when the host is back in the lobby.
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
#include "started_room_fixture.h"
#include "test_game.h"

namespace guest_test {
namespace {

constexpr int32_t kNoAnswer = -2;
constexpr int32_t kFull = shell::kResultRoomFull;
constexpr int32_t kWait = 12;  // a game is on: the room seats the phone when it ends

// What a connection was sent in one tick: the seat and result of its
// response, and whether a view followed.
struct Answer {
    int32_t seat = kNoAnswer;
    int32_t result = -1;
    bool view = false;
};

class SeatRule : public StartedRoomTest {
protected:

    static Answer answer_in(const std::vector<SentMessage> &sent, int32_t connection) {
        Answer a;
        for (const SentMessage &m : sent) {
            if (m.connection != connection) continue;
            if (m.word(shell::kWordKind) == 3) {
                a.seat = m.word(shell::kWordSeat);
                a.result = m.word(shell::kWordPayload);
            }
            if (m.word(shell::kWordKind) == 4) a.view = true;
        }
        return a;
    }
    Answer tick_for(int32_t connection) {
        app_tick();
        return answer_in(room.take_sent(), connection);
    }
    // A phone's join asking for any seat, as a new page sends it; a page
    // back from a reload names the seat it held.
    Answer join(int32_t connection, int32_t seat = -1) {
        room.message(connection, phone_envelope(1, 0, 0, seat, 1));
        return tick_for(connection);
    }
    void leave(int32_t connection) {
        room.disconnect(connection);
        app_tick();
        room.take_sent();
    }
    // Phones 3, 4, ... take seats 1, 2, ... in turn.
    void seat_phones(int32_t count) {
        for (int32_t n = 0; n < count; ++n) ASSERT_EQ(join(3 + n).seat, 1 + n);
    }
    void game_on() {
        install_test_game(16);
        selected_game = kTestGameId;
        shell::room_update_participants(kTestGameId);
    }
    void back_in_lobby() {
        selected_game = 0;
        shell::room_update_participants(0);
    }
};

// Between games, in the room's lobby. The seats the phones that left hold
// keep them until no free seat is left.
TEST_F(SeatRule, ANewcomerTakesAFreeSeatFirstThenTheSeatHeldLongest) {
    struct Case {
        const char *what;
        int32_t phones;               // seated first, phones 3, 4, ... in seats 1, 2, ...
        std::vector<int32_t> leaving;  // in the order they leave
        int32_t newcomer_seat;        // -1: told the room is full
        int32_t departed_after;       // seats still held for their phones
    };
    const Case cases[] = {
        {"a free seat above the held one", 3, {3}, 4, 0b10},
        {"the lowest free seat, whatever was held", 5, {6, 4}, 6, 0b10100},
        {"the seat held longest when none is free", 7, {7, 4, 8}, 5, 0b1000100},
        {"no seat when every phone is in the room", 7, {}, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        seat_phones(c.phones);
        for (int32_t phone : c.leaving) leave(phone);
        Answer a = join(20);
        EXPECT_EQ(a.seat, c.newcomer_seat);
        EXPECT_EQ(a.result, c.newcomer_seat < 0 ? kFull : 0);
        EXPECT_EQ(a.view, c.newcomer_seat >= 0);
        EXPECT_EQ(shell::session_departed_mask(), c.departed_after);

        // The phones whose seats are still held come back to them, naming
        // them; then a phone whose seat went to the newcomer is a newcomer.
        for (int32_t phone : c.leaving) {
            int32_t own = phone - 2;
            if (shell::seat_mask_has(c.departed_after, own) == 0) continue;
            EXPECT_EQ(join(phone, own).seat, own) << phone;
        }
        for (int32_t phone : c.leaving) {
            int32_t own = phone - 2;
            if (shell::seat_mask_has(c.departed_after, own) != 0) continue;
            EXPECT_EQ(join(phone, own).result, kFull) << phone;
            EXPECT_EQ(session::seats::stable_handle[own], 20);
        }
        TearDown();
    }
}

// A phone that closed its page and came back in a new one (the same
// connection id, from the same resume credential) finds its seat with the
// count of its commands, even when a newcomer came in between.
TEST_F(SeatRule, APhoneBackFromAReloadFindsItsSeatAfterANewcomer) {
    seat_phones(3);
    room.message(4, phone_envelope(2, session::session_epoch, 4, 2, 1, {5, 0}));
    app_tick();
    leave(4);
    EXPECT_EQ(join(9).seat, 4);
    room.message(4, phone_envelope(1, 0, 0, 2, 1));
    app_tick();
    std::vector<SentMessage> sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].connection, 4);
    EXPECT_EQ(sent[0].word(shell::kWordSeat), 2);
    EXPECT_EQ(sent[0].word(shell::kWordAck), 1);
    EXPECT_EQ(shell::session_departed_mask(), 0);
}

// While a game is on, a newcomer is told at once: to wait when a seat will be
// there for it (a free one, else one held longest, counting the seats
// promised to the phones waiting before it), or that the room is full. Back
// in the lobby, the waiting phones are seated unasked in their promised
// seats, and a phone told the room was full is sent nothing more.
TEST_F(SeatRule, DuringAGameANewcomerIsToldAtOnceWhetherASeatWillBeThere) {
    struct Case {
        const char *what;
        int32_t phones;
        std::vector<int32_t> leaving;    // before the game
        std::vector<int32_t> newcomers;  // during it, in order
        std::vector<int32_t> seated_in;  // each newcomer's seat back in the lobby, -1 none
    };
    const Case cases[] = {
        {"one free seat for two newcomers", 6, {}, {20, 21}, {7, -1}},
        {"a ninth phone while every seat plays", 7, {}, {20}, {-1}},
        {"free seats first, then the seats held longest", 6, {5, 3}, {20, 21, 22, 23}, {7, 3, 1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        seat_phones(c.phones);
        for (int32_t phone : c.leaving) leave(phone);
        game_on();
        for (size_t n = 0; n < c.newcomers.size(); ++n) {
            Answer a = join(c.newcomers[n]);
            EXPECT_EQ(a.seat, -1) << c.newcomers[n];
            EXPECT_EQ(a.result, c.seated_in[n] >= 0 ? kWait : kFull) << c.newcomers[n];
            EXPECT_FALSE(a.view);
        }
        EXPECT_TRUE(room.take_sent().empty());

        back_in_lobby();
        app_tick();
        std::vector<SentMessage> sent = room.take_sent();
        for (size_t n = 0; n < c.newcomers.size(); ++n) {
            Answer a = answer_in(sent, c.newcomers[n]);
            if (c.seated_in[n] < 0) {
                EXPECT_EQ(a.seat, kNoAnswer) << c.newcomers[n];
                continue;
            }
            EXPECT_EQ(a.seat, c.seated_in[n]) << c.newcomers[n];
            EXPECT_EQ(a.result, 0);
            EXPECT_TRUE(a.view);
            EXPECT_EQ(shell::net_seat_of_connection(c.newcomers[n]), c.seated_in[n]);
        }
        TearDown();
    }
}

// A held seat promised to a newcomer during a game is no longer its old
// phone's: back before the host is, that phone is a newcomer too (here with
// no seat left). Once the waiting newcomer has gone, the seat is held for its
// phone again, which takes it back even mid-game.
TEST_F(SeatRule, ASeatPromisedToANewcomerIsNoLongerItsOldPhones) {
    seat_phones(7);
    leave(5);
    game_on();
    EXPECT_EQ(join(20).result, kWait);
    Answer back = join(5, 3);
    EXPECT_EQ(back.seat, -1);
    EXPECT_EQ(back.result, kFull);

    leave(20);
    back = join(5, 3);
    EXPECT_EQ(back.seat, 3);
    EXPECT_EQ(back.result, 0);
    EXPECT_EQ(shell::session_seat_connected(3), 1);

    // The same with the newcomer staying: it has the seat in the lobby.
    TearDown();
    SetUp();
    seat_phones(7);
    leave(5);
    game_on();
    EXPECT_EQ(join(20).result, kWait);
    EXPECT_EQ(join(5, 3).result, kFull);
    back_in_lobby();
    app_tick();
    EXPECT_EQ(shell::net_seat_of_connection(20), 3);
    EXPECT_EQ(session::seats::stable_handle[3], 20);
    EXPECT_EQ(shell::session_departed_mask(), 0);
}

// A player whose phone drops during the game keeps its seat for the game:
// with no free seat a newcomer is told at once that the room is full, and the
// player's phone, back mid-game, finds its seat. With a free seat the newcomer
// is promised that one and the player's seat stays the player's.
TEST_F(SeatRule, DuringAGameASeatThatPlaysIsKeptForItsPhone) {
    struct Case {
        const char *what;
        int32_t phones;
        int32_t newcomer_result;
        int32_t newcomer_seat;  // back in the lobby, -1 none
    };
    const Case cases[] = {
        {"every other seat taken", 7, kFull, -1},
        {"one seat free", 6, kWait, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        seat_phones(c.phones);
        game_on();
        leave(5);
        EXPECT_EQ(shell::session_departed_mask(), 1 << 3);
        EXPECT_EQ(join(20).result, c.newcomer_result);
        Answer back = join(5, 3);
        EXPECT_EQ(back.seat, 3);
        EXPECT_EQ(back.result, 0);
        EXPECT_EQ(shell::session_seat_connected(3), 1);

        back_in_lobby();
        app_tick();
        EXPECT_EQ(shell::net_seat_of_connection(20), c.newcomer_seat);
        EXPECT_EQ(shell::net_seat_of_connection(5), 3);
        TearDown();
    }
}

// The room server remembers only so many phones' resume credentials and
// forgets one when a new phone needs room; the room tells it which phones
// it no longer needs: one that left without a seat, and one whose held seat
// went to a newcomer, never one whose seat is still held for it.
TEST_F(SeatRule, TheRoomServerIsToldWhichPhonesNoLongerHoldASeat) {
    seat_phones(7);
    leave(4);  // seat 2 held for it
    game_on();
    EXPECT_EQ(join(20).result, kWait);  // promised seat 2, the only one
    EXPECT_EQ(join(21).result, kFull);
    leave(21);
    leave(20);
    EXPECT_EQ(room.forgotten, (std::vector<int32_t>{21, 20}));

    back_in_lobby();
    app_tick();
    EXPECT_EQ(join(4, 2).seat, 2);  // its seat, still held for it
    EXPECT_EQ(room.forgotten, (std::vector<int32_t>{21, 20}));

    leave(5);  // seat 3 held
    EXPECT_EQ(join(22).seat, 3);
    EXPECT_EQ(room.forgotten, (std::vector<int32_t>{21, 20, 5}));
    leave(22);  // seat 3 now held for the newcomer
    EXPECT_EQ(room.forgotten, (std::vector<int32_t>{21, 20, 5}));
}

}  // namespace
}  // namespace guest_test
