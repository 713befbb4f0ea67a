// The room games' player ranges, read from their rows (room_games.h).
#include "guest/stage/room_games.h"

#include <iterator>

namespace {

// Finds a game's row by position after a bounds check: id 10 reads index 9, while 0 or 11 gives
// null, which both range functions turn into 0.
const RoomGame *room_game(int32_t game_id) {
    if (game_id < 1 || game_id > static_cast<int32_t>(std::size(kRoomGames))) return nullptr;
    return &kRoomGames[game_id - 1];
}

}  // namespace

int32_t room_game_min_players(int32_t game_id) {
    const RoomGame *game = room_game(game_id);
    return game != nullptr ? game->min_players : 0;
}

int32_t room_game_max_players(int32_t game_id) {
    const RoomGame *game = room_game(game_id);
    return game != nullptr ? game->player_limit : 0;
}
