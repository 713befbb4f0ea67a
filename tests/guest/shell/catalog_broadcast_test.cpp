// The catalog's focus reaching the phones: a focus change resets the
// broadcast once, so the next tick sends every connected phone its room view
// with the new focus, and the tick after sends nothing.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/core/app.h"
#include "guest/core/guest_entries.h"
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

}  // namespace
}  // namespace guest_test
