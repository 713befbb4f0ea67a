// A start the room refuses after all (here the test game, in go fish's row,
// turning down the seats it is given) never ends the room: the host stays
// on the game's pregame card, which says the start was refused, no recovery
// screen opens, and the phone is told the room is in the lobby with that
// game on screen. Pressing "Start!" again starts the game once it takes the
// seats.
#include <gtest/gtest.h>

#include "guest/app/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/stage/recovery_flow.h"
#include "hosted_room.h"
#include "test_game.h"

namespace guest_test {
namespace {

constexpr int32_t kPhone = 2;
constexpr int32_t kViewChunk = 4;
constexpr size_t kViewWords = 18;  // the room view's first word in a chunk
constexpr float kStartX = 1740, kStartY = 790;  // on "Start!"
constexpr float kRetryX = 1200, kBackX = 700, kRecoveryButtonY = 630;  // "Try again" and "Back"
constexpr int32_t kNewcomer = 3;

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

// A start for which the room could draw no seed shows why on the recovery
// screen, but the room itself goes back to the lobby at once: the phones are
// told no game is selected, a newcomer is seated rather than told a game is
// on, and "Try again" (or "Back" once the retries are spent) picks up from
// there.
class NoSeed : public StartRefused {
protected:
    void SetUp() override {
        StartRefused::SetUp();
        set_test_game_refuses_starts(false);
        room.seed = 0;
        tap(kStartX, kStartY);
        ASSERT_EQ(app::lobby, kScreenRecovery);
        ASSERT_EQ(recovery_flow::failure, 10);
    }
    void expect_room_in_the_lobby() {
        EXPECT_EQ(selected_game, 0);
        EXPECT_EQ(app::game_started, 0);
        app_tick();
        std::vector<int32_t> view = phone_room_view();
        ASSERT_EQ(view.size(), 16u);
        EXPECT_EQ(view[5], 0);  // no game selected
    }
    // Taps "Try again" and waits for the retried start's outcome.
    void retry() {
        tap(kRetryX, kRecoveryButtonY);
        ASSERT_GT(main_recovery_pending_generation, 0);
        for (int tick = 0; tick < 120 && main_recovery_pending_generation > 0; ++tick) app_tick();
        ASSERT_EQ(main_recovery_pending_generation, 0);
    }
};

TEST_F(NoSeed, TheRoomStaysInTheLobbyAndANewcomerIsSeated) {
    EXPECT_EQ(recovery_flow::retry_limit, 2);
    ASSERT_NO_FATAL_FAILURE(expect_room_in_the_lobby());
    room.message(kNewcomer, phone_envelope(1, 0, 0, -1, 1));
    for (int tick = 0; tick < 10 && room_connected_count < 3; ++tick) app_tick();
    EXPECT_EQ(room_connected_count, 3);
    EXPECT_EQ(room_waiting_connections[0], 0);
}

TEST_F(NoSeed, TryAgainStartsTheGameOnceASeedIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(retry());  // still no seed: the same screen, one retry spent
    EXPECT_EQ(app::lobby, kScreenRecovery);
    EXPECT_EQ(recovery_flow::failure, 10);
    EXPECT_EQ(recovery_flow::retry_count, 1);
    ASSERT_NO_FATAL_FAILURE(expect_room_in_the_lobby());

    room.seed = 77;
    for (int tick = 0; tick < 40 && recovery_flow::retry_wait_ticks > 0; ++tick) app_tick();
    ASSERT_NO_FATAL_FAILURE(retry());
    app_tick();
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(selected_game, kTestGameId);
    EXPECT_EQ(app::lobby, kScreenPlaying);
    EXPECT_EQ(test_game_state().phase, 1);
}

TEST_F(NoSeed, BackAfterTheRetriesLeavesTheRoomFreeToStartAGame) {
    for (int retries = 0; retries < 2; ++retries) {
        for (int tick = 0; tick < 40 && recovery_flow::retry_wait_ticks > 0; ++tick) app_tick();
        ASSERT_NO_FATAL_FAILURE(retry());
    }
    EXPECT_EQ(shell::recovery_flow_action_enabled(1), 0);
    ASSERT_NO_FATAL_FAILURE(expect_room_in_the_lobby());
    tap(kBackX, kRecoveryButtonY);
    EXPECT_EQ(app::lobby, kScreenCatalog);
    EXPECT_EQ(recovery_flow::active, 0);
    ASSERT_NO_FATAL_FAILURE(expect_room_in_the_lobby());

    room.seed = 77;
    ASSERT_EQ(shell::catalog_request_start(kTestGameId, room_active_mask, room_connected_count), 1);
    app_tick();
    tap(kStartX, kStartY);
    app_tick();
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(selected_game, kTestGameId);
}

// Maze bombers needs two connected seats: its retry after the phone left is
// refused, and the host is not left on "Retrying..." for good.
TEST_F(NoSeed, ARetryTheRoomCanNoLongerSeatEndsOnTheCard) {
    HostedRoom::TearDown();
    GuestCoreTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(open_room({kPhone}));
    constexpr int32_t kMaze = 3;
    room.seed = 0;
    ASSERT_EQ(shell::catalog_request_start(kMaze, room_active_mask, room_connected_count), 1);
    app_tick();
    tap(kStartX, kStartY);
    ASSERT_EQ(recovery_flow::failure, 10);
    room.disconnect(kPhone);
    for (int tick = 0; tick < 10 && room_connected_count > 1; ++tick) app_tick();
    ASSERT_EQ(room_connected_count, 1);
    ASSERT_NO_FATAL_FAILURE(retry());
    // The host alone is back on the room's invite, as any emptied room.
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_NE(app::lobby, kScreenRecovery);
    EXPECT_EQ(selected_game, 0);
}

}  // namespace
}  // namespace guest_test
