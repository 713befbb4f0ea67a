// The ten room games' rows: each game's player range and how the room
// replicates it, in game id order. The one source of every room game's
// player range: the registry registers these rows (guest/shell), and the
// pregame, the catalog, the seat-count checks and the in-game shell read the
// range from here.
#pragma once

#include <cstdint>

struct RoomGame {
    int32_t id, min_players, player_limit, replication_mode;
};

// In game id order: the row of game id g is kRoomGames[g - 1].
inline constexpr RoomGame kRoomGames[] = {
    {1, 2, 2, 0}, {2, 2, 8, 1}, {3, 2, 4, 2}, {4, 2, 2, 0}, {5, 2, 2, 1},
    {6, 2, 8, 1}, {7, 2, 8, 1}, {8, 2, 8, 1}, {9, 2, 2, 0}, {10, 2, 8, 2},
};

// The player range of room game 1..10 as the registry registers it; 0 and 0
// for any other id.
int32_t room_game_min_players(int32_t game_id);
int32_t room_game_max_players(int32_t game_id);
