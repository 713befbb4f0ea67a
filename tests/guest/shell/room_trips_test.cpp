// The host's trips away from the room's screens with phones seated, tick by
// tick through the guest's entries with a fake room server: home by Escape
// from the catalog, and solo practice, keep every phone's seat and its
// connection; the next "Host a game" counts them at once and the catalog
// follows; every phone's room view says whether the host is away. While the
// host is in solo practice or the quick demo the room still answers its
// phones from the seats set aside: a phone back from a reload takes its own
// seat, a new phone a free one, each told at once that the host stepped away.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/host_keys.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/practice.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/seats.h"
#include "started_room_fixture.h"

namespace guest_test {
namespace {

constexpr int32_t kKeyWords = 32;  // host frame word of scancode 0
constexpr int32_t kRoomViewWord = 18;  // the view's first word in a snapshot chunk
constexpr int32_t kHostAwayWord = 13;

class RoomTrips : public StartedRoomTest {
protected:
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) app_tick();
    }
    // A key held for one tick, then released for one.
    void key(int32_t scancode) {
        host_i32[kKeyWords + scancode] = 1;
        app_tick();
        host_i32[kKeyWords + scancode] = 0;
        app_tick();
    }
    void phone_joins(int32_t connection) {
        room.message(connection, phone_envelope(1, 0, 0, -1, 1));
        app_tick();
    }
    // The last room view each connection was sent since the last call.
    std::map<int32_t, SentMessage> views() { return views_in(room.take_sent()); }
    static std::map<int32_t, SentMessage> views_in(const std::vector<SentMessage> &sent) {
        std::map<int32_t, SentMessage> last;
        for (const SentMessage &m : sent) {
            if (m.word(2) == 4 && m.word(3) == 0) last.insert_or_assign(m.connection, m);
        }
        return last;
    }
    // The answer (a response) the connection was sent, or nothing.
    static const SentMessage *answer_in(const std::vector<SentMessage> &sent, int32_t connection) {
        for (const SentMessage &m : sent) {
            if (m.connection == connection && m.word(2) == 3) return &m;
        }
        return nullptr;
    }
    // The phone on `connection` holds `seat` in the current session and its
    // latest room view (of this session) says whether the host is away.
    static void expect_seated(std::map<int32_t, SentMessage> &sent, int32_t connection, int32_t seat, int32_t away) {
        SCOPED_TRACE(connection);
        EXPECT_EQ(session::seats::assigned[seat], 1);
        EXPECT_EQ(session::seats::connected[seat], 1);
        EXPECT_EQ(session::seats::stable_handle[seat], connection);
        EXPECT_EQ(network_session_connection_seats[seat], connection);
        ASSERT_EQ(sent.count(connection), 1u);
        const SentMessage &view = sent.at(connection);
        EXPECT_EQ(view.word(7), session::session_epoch);
        EXPECT_EQ(view.word(9), seat);
        EXPECT_EQ(view.word(kRoomViewWord + 2), seat);
        EXPECT_EQ(view.word(kRoomViewWord + kHostAwayWord), away);
    }
    // "Host a game" from home: the phones already seated count on the
    // invite's first tick ("A friend joined!"), and the catalog follows
    // after the lobby's hold, as for a friend who has just joined.
    void host_again(int32_t seats) {
        ASSERT_EQ(entry_navigation::route, 0);
        key(host_key::kReturn);
        ASSERT_EQ(entry_navigation::route, 1);
        EXPECT_EQ(host_lobby_state::active_count, seats);
        EXPECT_EQ(host_lobby_state::phase, 3);
        for (int32_t tick = 0; tick < 18 && app::lobby != 1; ++tick) app_tick();
        EXPECT_EQ(app::lobby, 1);
        EXPECT_EQ(shell::session_connected_count(), seats);
    }
};

TEST_F(RoomTrips, AHostGoneHomeFromTheCatalogFindsThePhoneSeatedWhenHostingAgain) {
    phone_joins(3);
    std::map<int32_t, SentMessage> sent = views();
    expect_seated(sent, 3, 1, 1);  // the host is on the home screen
    host_again(2);
    sent = views();
    expect_seated(sent, 3, 1, 0);

    // Escape on the catalog cancels the room's invite and goes home; once
    // "Invite cancelled" has held, the room's session opens afresh with the
    // phone still in its seat and told that the host stepped away.
    const int32_t epoch = session::session_epoch;
    key(host_key::kEscape);
    EXPECT_EQ(host_lobby_state::phase, 7);
    ticks(20);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(host_lobby_state::phase, 0);
    EXPECT_EQ(session::session_epoch, epoch + 1);
    sent = views();
    expect_seated(sent, 3, 1, 1);

    // Hosting again: counted at once, and the catalog's focus reaches it.
    host_again(2);
    sent = views();
    expect_seated(sent, 3, 1, 0);
    shell::catalog_preview_refocus_slot(4);
    app_tick();
    sent = views();
    ASSERT_EQ(sent.count(3), 1u);
    EXPECT_EQ(sent.at(3).word(kRoomViewWord + 8), 5);
}

TEST_F(RoomTrips, TwoPhonesKeepTheirSeatsOverSoloPractice) {
    phone_joins(3);
    phone_joins(4);
    views();
    entry_navigation::route = 4;
    shell::practice_enter();
    app_start_game(1);
    ASSERT_EQ(tic_tac_toe::phase, 1);
    ASSERT_EQ(session::seats::client_id[1], 2);  // the bot's seat, for now
    ticks(40);
    EXPECT_TRUE(room.take_sent().empty());  // nobody is served while the host practises

    shell::practice_exit();
    app_tick();
    std::map<int32_t, SentMessage> sent = views();
    expect_seated(sent, 3, 1, 1);
    expect_seated(sent, 4, 2, 1);
    host_again(3);
    sent = views();
    expect_seated(sent, 3, 1, 0);
    expect_seated(sent, 4, 2, 0);

    // A phone that leaves now lets go of its own seat only.
    room.disconnect(3);
    app_tick();
    EXPECT_EQ(session::seats::connected[1], 0);
    EXPECT_EQ(session::seats::connected[2], 1);
}

struct LocalMode {
    const char *name;
    void (*enter)();
    void (*leave)();
};

const LocalMode kLocalModes[] = {
    {"solo practice",
     [] {
         entry_navigation::route = 4;
         shell::practice_enter();
         app_start_game(1);
     },
     [] { shell::practice_exit(); }},
    {"quick demo",
     [] {
         entry_navigation::route = 3;
         app_start_solo_demo();
     },
     [] { app_return_to_lobby(); }},
};

// In each local mode, with two phones seated: the first reloads its page
// (its socket closes, the same connection joins naming its seat with the
// identity of a game it saw), and a new phone opens the link. Both are
// answered in the tick, from the seats set aside and not from the local
// session (whose seat 1 is the bot's), and the phone already there hears of
// the newcomer; every view is the room with no game and the host away. Back
// home, the room's session holds all three.
TEST_F(RoomTrips, PhonesAreAnsweredAtOnceWhileTheHostIsInALocalMode) {
    for (const LocalMode &mode : kLocalModes) {
        SCOPED_TRACE(mode.name);
        SetUp();
        phone_joins(3);
        phone_joins(4);
        views();
        mode.enter();
        ASSERT_EQ(session::seats::client_id[1], 2);  // the bot's seat
        ticks(3);
        EXPECT_TRUE(room.take_sent().empty());  // nothing to say while nobody asks

        room.disconnect(3);
        room.message(3, phone_envelope(1, 0, 3, 1, 9, {}, 4));
        room.message(6, phone_envelope(1, 0, 0, -1, 1));
        app_tick();
        std::vector<SentMessage> sent = room.take_sent();
        const SentMessage *back = answer_in(sent, 3), *newcomer = answer_in(sent, 6);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(newcomer, nullptr);
        EXPECT_EQ(back->word(9), 1);
        EXPECT_EQ(back->word(10), 9);  // its join's sequence
        EXPECT_EQ(back->word(18), 0);
        EXPECT_EQ(back->word(3), 0);  // the room's identity, not the game it saw
        EXPECT_EQ(newcomer->word(9), 3);
        std::map<int32_t, SentMessage> shown = views_in(sent);
        for (auto [connection, seat] : {std::pair{3, 1}, {4, 2}, {6, 3}}) {
            SCOPED_TRACE(connection);
            ASSERT_EQ(shown.count(connection), 1u);
            const SentMessage &view = shown.at(connection);
            EXPECT_EQ(view.word(9), seat);
            EXPECT_EQ(view.word(kRoomViewWord + 2), seat);
            EXPECT_EQ(view.word(kRoomViewWord + 3), 0b1111);  // the host and three phones
            EXPECT_EQ(view.word(kRoomViewWord + 5), 0);       // no game
            EXPECT_EQ(view.word(kRoomViewWord + kHostAwayWord), 1);
        }
        EXPECT_EQ(session::seats::client_id[1], 2);  // the local session is the bot's still

        mode.leave();
        app_tick();
        shown = views();
        expect_seated(shown, 3, 1, 1);
        expect_seated(shown, 4, 2, 1);
        expect_seated(shown, 6, 3, 1);
        EXPECT_EQ(session::seats::last_processed_sequence[3], 0);
        TearDown();
    }
}

// Away with every seat set aside some phone's, a newcomer is told at once
// that the room is full (no seat, result 15) and given none; back home, the
// seven phones still hold their seats.
TEST_F(RoomTrips, APhoneBeyondTheLastSeatSetAsideIsToldTheRoomIsFull) {
    for (const LocalMode &mode : kLocalModes) {
        SCOPED_TRACE(mode.name);
        SetUp();
        for (int32_t connection = 3; connection <= 9; ++connection) phone_joins(connection);
        views();
        mode.enter();
        room.message(10, phone_envelope(1, 0, 0, -1, 5));
        app_tick();
        std::vector<SentMessage> sent = room.take_sent();
        const SentMessage *newcomer = answer_in(sent, 10);
        ASSERT_NE(newcomer, nullptr);
        EXPECT_EQ(newcomer->word(9), -1);
        EXPECT_EQ(newcomer->word(10), 5);
        EXPECT_EQ(newcomer->word(18), shell::kResultRoomFull);
        EXPECT_EQ(views_in(sent).count(10), 0u);

        mode.leave();
        app_tick();
        for (int32_t seat = 1; seat < shell::kSeatCount; ++seat) EXPECT_EQ(session::seats::stable_handle[seat], seat + 2);
        TearDown();
    }
}

// Away with seats held for phones that left (seven joined, four left, three
// stay), a newcomer is seated at once in the seat held longest and told the
// host stepped away, not that the room is full, and a phone that left comes
// back to its own seat. Back home, the room's session holds them both and
// the two seats still held.
TEST_F(RoomTrips, WhileTheHostIsAwayANewcomerTakesTheSeatHeldLongest) {
    for (const LocalMode &mode : kLocalModes) {
        SCOPED_TRACE(mode.name);
        SetUp();
        for (int32_t connection = 3; connection <= 9; ++connection) phone_joins(connection);
        for (int32_t connection : {8, 4, 6, 5}) {
            room.disconnect(connection);
            app_tick();
        }
        views();
        mode.enter();
        room.message(20, phone_envelope(1, 0, 0, -1, 1));
        room.message(6, phone_envelope(1, 0, 0, 4, 1));
        app_tick();
        std::vector<SentMessage> sent = room.take_sent();
        const SentMessage *newcomer = answer_in(sent, 20), *back = answer_in(sent, 6);
        ASSERT_NE(newcomer, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(newcomer->word(9), 6);
        EXPECT_EQ(newcomer->word(18), 0);
        EXPECT_EQ(back->word(9), 4);
        std::map<int32_t, SentMessage> shown = views_in(sent);
        ASSERT_EQ(shown.count(20), 1u);
        EXPECT_EQ(shown.at(20).word(kRoomViewWord + kHostAwayWord), 1);

        mode.leave();
        app_tick();
        shown = views();
        expect_seated(shown, 20, 6, 1);
        expect_seated(shown, 6, 4, 1);
        EXPECT_EQ(shell::session_departed_mask(), 0b1100);
        TearDown();
    }
}

}  // namespace
}  // namespace guest_test
