// Whether a room can start a game: the catalog's tile, the pregame card and
// the start itself give one answer for every room game and every set of
// players, below, within and above the game's range, with and without gaps
// between their seats; a start the card offers never leaves the lobby for
// the recovery screen.
#include <gtest/gtest.h>

#include <string>

#include "core/guest_core_fixture.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pregame.h"

namespace guest_test {
namespace {

// The most players of each room game 1..10, as its catalog tile states it
// ("2", "2-4", "2-8"); every game takes at least two.
constexpr int32_t kMostPlayers[] = {2, 8, 4, 2, 2, 8, 8, 8, 2, 8};

// Seat sets of the room, the host's seat 0 always in: alone; the first two,
// three, five and all eight seats; and sets with gaps where phones left.
constexpr int32_t kSeatSets[] = {0b1,      0b11,   0b111,      0b11111, 0xFF,
                                 0b1001, 0b100001, 0b1101, 0b10000011};

bool without_gaps(int32_t mask) {
    return (mask & (mask + 1)) == 0;
}

// A fresh room whose connected seats are exactly `mask`, on the catalog.
void seat_room(int32_t mask) {
    reset_guest_state_to_start();
    session::protocol_version = 1;
    session::session_epoch = 1;
    game_registry_register_games();
    for (int32_t seat = 0; seat < 8; ++seat) {
        bool taken = (mask >> seat & 1) != 0;
        session::seats::assigned[seat] = taken ? 1 : 0;
        session::seats::connected[seat] = taken ? 1 : 0;
        session::seats::client_id[seat] = taken ? seat + 1 : 0;
        session::seats::stable_handle[seat] = taken ? seat + 1 : 0;
    }
    room_active_mask = mask;
    room_connected_count = seat_mask_count(mask);
    entry_navigation::route = 1;
    app::lobby = 1;
}

using RoomStartCheck = GuestCoreTest;

TEST_F(RoomStartCheck, TheTileTheCardAndTheStartAgreeForEveryGameAndSeatSet) {
    for (int32_t game = 1; game <= 10; ++game) {
        for (int32_t mask : kSeatSets) {
            seat_room(mask);
            const int32_t players = seat_mask_count(mask);
            const bool offered = players >= 2 && players <= kMostPlayers[game - 1];
            SCOPED_TRACE("game " + std::to_string(game) + ", seats " + std::to_string(mask));
            EXPECT_EQ(shell::catalog_tile_available(game, mask, players), offered ? 1 : 0);
            ASSERT_EQ(shell::catalog_request_start(game, mask, players), 1);
            EXPECT_EQ(pregame_unavailable, offered ? 0 : 1);
            EXPECT_EQ(shell::pregame_can_start(mask, players), offered ? 1 : 0);

            const int32_t revision = session::revision;
            shell::pregame_try_start();
            EXPECT_EQ(recovery_flow::active, 0);
            if (!offered) {
                // Refused on the card: the room never selected the game.
                EXPECT_EQ(app::last_result, 8);
                EXPECT_EQ(session::revision, revision);
                EXPECT_EQ(selected_game, 0);
                EXPECT_EQ(pregame_game_id, game);
                continue;
            }
            const bool started = app::game_started == 1 && selected_game == game;
            // Every game starts with the first seats; a game whose own rules
            // still turn down seats with gaps leaves the room in the lobby
            // with its card saying so.
            if (without_gaps(mask)) {
                EXPECT_TRUE(started);
            }
            if (!started) {
                EXPECT_EQ(selected_game, 0);
                EXPECT_EQ(app::lobby, 1);
                EXPECT_EQ(pregame_game_id, game);
                EXPECT_NE(pregame_refused_result, 0);
            }
        }
    }
}

// The room's start check names why a game cannot start: the players in the
// room against the game's range, seats that do not match their count, or a
// game the room does not offer.
TEST_F(RoomStartCheck, TheCheckSaysWhyAGameCannotStart) {
    game_registry_register_games();
    struct Case {
        int32_t game, mask, count, answer;
    };
    const Case cases[] = {
        {9, 0b1, 1, shell::kRoomStartTooFew},      {9, 0b111, 3, shell::kRoomStartTooMany},
        {3, 0b11111, 5, shell::kRoomStartTooMany}, {3, 0b1001, 2, shell::kRoomStartFits},
        {6, 0xFF, 8, shell::kRoomStartFits},       {6, 0b101, 3, shell::kRoomStartSeatsChanging},
        {21, 0b11, 2, shell::kRoomStartNotOffered}, {11, 0b11, 2, shell::kRoomStartNotOffered},
        {0, 0b11, 2, shell::kRoomStartNotOffered},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shell::room_start_check(c.game, c.mask, c.count), c.answer) << c.game << " " << c.mask;
    }
}

}  // namespace
}  // namespace guest_test
