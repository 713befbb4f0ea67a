// A start the room refuses after all (here the test game, in go fish's row,
// turning down the seats it is given) never ends the room: the host stays
// on the game's pregame card, which says the start was refused, no recovery
// screen opens, and the phone is told the room is in the lobby with that
// game on screen. Pressing "Start!" again starts the game once it takes the
// seats.
#include <gtest/gtest.h>

#include "hosted_room.h"
#include "guest/core/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/recovery_flow.h"
#include "test_game.h"

namespace guest_test {
namespace {

constexpr int32_t kPhone = 2;
constexpr int32_t kViewChunk = 4;
constexpr size_t kViewWords = 18;  // the room view's first word in a chunk
constexpr float kStartX = 1740, kStartY = 790;  // on "Start!"

class StartRefused : public HostedRoom {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_room({kPhone}));
        install_test_game(16);
        set_test_game_refuses_starts(true);
        ASSERT_EQ(shell::catalog_request_start(kTestGameId, room_active_mask, room_connected_count), 1);
        app_tick();
        room.take_sent();
    }
    // The room view the phone was last sent, empty when none.
    std::vector<int32_t> phone_room_view() {
        std::vector<int32_t> words;
        for (const SentMessage &m : room.take_sent()) {
            if (m.connection != kPhone || m.word(2) != kViewChunk) continue;
            words.clear();
            for (size_t w = 0; w < 16; ++w) words.push_back(m.word(kViewWords + w));
        }
        return words;
    }
};

TEST_F(StartRefused, TheRoomStaysInTheLobbyAndThePhoneIsToldSo) {
    tap(kStartX, kStartY);
    EXPECT_EQ(app::lobby, kScreenCatalog);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(room_participant_mask, 0);
    EXPECT_EQ(pregame_game_id, kTestGameId);
    EXPECT_NE(pregame_refused_result, 0);
    EXPECT_EQ(pregame_unavailable, 0);
    EXPECT_EQ(pregame_start_guard, 0);  // "Start!" may be pressed again

    app_tick();
    std::vector<int32_t> view = phone_room_view();
    ASSERT_EQ(view.size(), 16u);
    EXPECT_EQ(view[5], 0);             // no game selected
    EXPECT_EQ(view[8], kTestGameId);   // on screen: the game of the card
    EXPECT_EQ(view[12], kTestGameId);  // whose pregame card is open
    EXPECT_EQ(view[15] & 0b1011, 0);   // neither starting nor unavailable

    // Once the game takes the seats the same button starts it.
    set_test_game_refuses_starts(false);
    tap(kStartX, kStartY);
    app_tick();
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(selected_game, kTestGameId);
    EXPECT_EQ(app::lobby, kScreenPlaying);
    EXPECT_EQ(test_game_state().phase, 1);
}

// A start retried from the recovery screen of a missing seed, and refused,
// leaves that screen for the card.
TEST_F(StartRefused, ARefusedRetryLeavesTheRecoveryScreen) {
    app_enter_seed_failure();
    ASSERT_EQ(app::lobby, kScreenRecovery);
    main_recovery_pending_generation = shell::recovery_flow_retry();
    main_recovery_pending_game = kTestGameId;
    for (int tick = 0; tick < 40 && app::lobby == kScreenRecovery; ++tick) app_tick();
    EXPECT_EQ(app::lobby, kScreenCatalog);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(main_recovery_pending_generation, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(pregame_game_id, kTestGameId);
    EXPECT_NE(pregame_refused_result, 0);
}

}  // namespace
}  // namespace guest_test
