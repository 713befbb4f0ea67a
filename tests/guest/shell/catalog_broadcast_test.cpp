// The catalog's focus reaching the phones: a focus change resets the
// broadcast once, so the next tick sends every connected phone its room view
// with the new focus, and the tick after sends nothing.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"

namespace guest_test {
namespace {

class CatalogBroadcast : public GuestCoreTest {
protected:
    FakeRoom room;
    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        room.message(3, phone_envelope(1, 0, 0, -1, 1));
        app_tick();
        ASSERT_EQ(room.take_sent().size(), 2u);  // the answer and the room view
        // Hosting, the lobby handed over to the catalog with the phone seated.
        entry_navigation::route = 1;
        host_lobby_state::phase = 4;
        host_lobby_state::guest_seen = 1;
        host_lobby_state::guest_connected = 1;
        host_lobby_state::catalog_transitioned = 1;
        app_tick();
        ASSERT_EQ(app::lobby, 1);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    std::vector<SentMessage> tick() {
        app_tick();
        return room.take_sent();
    }
};

TEST_F(CatalogBroadcast, AFocusChangeSendsEveryPhoneItsViewOnce) {
    EXPECT_TRUE(tick().empty());
    shell::catalog_preview_refocus_slot(4);
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].connection, 3);
    EXPECT_EQ(sent[0].word(2), 4);       // a snapshot chunk
    EXPECT_EQ(sent[0].word(18 + 8), 5);  // focus on game 5
    EXPECT_TRUE(tick().empty());
    // Pressing the focused tile again changes nothing and sends nothing.
    shell::catalog_preview_press_slot(4);
    EXPECT_TRUE(tick().empty());
}

TEST_F(CatalogBroadcast, NothingIsResentForAFocusMadeWhileAGameIsSelected) {
    selected_game = 2;
    shell::catalog_preview_refocus_slot(6);
    EXPECT_EQ(room_catalog_focus_game_id, 1);
    selected_game = 0;
    // The preview's own change still resets the broadcast once; the phones'
    // focus word is the room's, unchanged.
    std::vector<SentMessage> sent = tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].word(18 + 8), 1);
    EXPECT_TRUE(tick().empty());
}

// The catalog's focus, with the room view's focus word, as each phone was
// last sent it: every phone seated is told the same game the host sees.
void expect_every_phone_told(const std::vector<SentMessage> &sent, int32_t phones, int32_t game) {
    std::vector<int32_t> told(static_cast<size_t>(phones), 0);
    for (const SentMessage &m : sent) {
        if (m.word(2) != 4 || m.connection < 3 || m.connection >= 3 + phones) continue;
        told[static_cast<size_t>(m.connection - 3)] = m.word(18 + 8);
    }
    for (int32_t phone = 0; phone < phones; ++phone) {
        EXPECT_EQ(told[static_cast<size_t>(phone)], game) << "phone " << phone;
    }
}

// A friend too many for the focused game (tic-tac-toe, the catalog's first
// tile, once a third is in) moves the focus on to the next game the room can
// play, on the host's screen and every page alike. A focus the host puts on
// a game stays while the room can play it, and moves on when the room grows
// past it.
TEST_F(CatalogBroadcast, TheFocusMovesToAGameTheRoomCanPlayAsTheRoomGrows) {
    ASSERT_EQ(catalog_preview_focus_game_id, 1);
    std::vector<SentMessage> sent;
    auto join = [&](int32_t connection) {
        room.message(connection, phone_envelope(1, 0, 0, -1, 1));
        for (int32_t t = 0; t < 3; ++t) {
            std::vector<SentMessage> more = tick();
            sent.insert(sent.end(), more.begin(), more.end());
        }
    };
    join(4);
    ASSERT_EQ(room_connected_count, 3);
    EXPECT_EQ(catalog_preview_focus_game_id, 2);  // go fish, for two to eight
    EXPECT_EQ(room_catalog_focus_game_id, 2);
    expect_every_phone_told(sent, 2, 2);

    // The host picks maze bombers (two to four): the room of three can play it.
    shell::catalog_preview_refocus_slot(2);
    join(5);
    EXPECT_EQ(catalog_preview_focus_game_id, 3);
    // A fifth is one too many for it: on past checkers and naval grid (two).
    sent.clear();
    join(6);
    EXPECT_EQ(catalog_preview_focus_game_id, 6);  // word match
    for (int32_t connection = 7; connection <= 9; ++connection) join(connection);
    ASSERT_EQ(room_connected_count, 8);
    EXPECT_EQ(catalog_preview_focus_game_id, 6);
    EXPECT_EQ(room_catalog_focus_game_id, 6);
    expect_every_phone_told(sent, 7, 6);
}

// The room shrinking below every game leaves the focus alone, and so does
// practice, where every tile is open to the host and its bot.
TEST_F(CatalogBroadcast, TheFocusStaysWhenNoGameFitsOrInPractice) {
    EXPECT_EQ(shell::catalog_preview_fit_room(1), 0);
    EXPECT_EQ(catalog_preview_focus_game_id, 1);
    room_active_mask = 0xFF;  // a room of eight
    ui_practice_mode = 1;
    EXPECT_EQ(shell::catalog_preview_fit_room(8), 0);
    EXPECT_EQ(catalog_preview_focus_game_id, 1);
    ui_practice_mode = 0;
    EXPECT_EQ(shell::catalog_preview_fit_room(8), 1);
    EXPECT_EQ(catalog_preview_focus_game_id, 2);
}

}  // namespace
}  // namespace guest_test
