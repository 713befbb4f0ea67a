// Whether this room can start a game with its connected seats, and why not:
// the one answer the catalog's tiles, the pregame card and the select-game
// command give, so a tile never looks open for a start the card or the room
// would refuse. It also holds the pregame card's start check that the
// select-game command asks.
#pragma once

#include <cstdint>

namespace shell {

// The room's answer for a game, 0 when it may start.
inline constexpr int32_t kRoomStartFits = 0;
inline constexpr int32_t kRoomStartNotOffered = 1;    // not a game this room offers
inline constexpr int32_t kRoomStartSeatsChanging = 2;  // the seats and their count disagree
inline constexpr int32_t kRoomStartTooFew = 3;        // fewer players in the room than the game takes
inline constexpr int32_t kRoomStartTooMany = 4;       // more players in the room than the game takes

// The answer for game `game_id` with the connected seats `mask` (`count` of
// them): any seats, as long as their number lies in the game's range.
int32_t room_start_check(int32_t game_id, int32_t mask, int32_t count);

// 1 when the pregame's start guard is set and these seats fit its game.
int32_t pregame_start_allowed(int32_t mask, int32_t count);

}  // namespace shell
