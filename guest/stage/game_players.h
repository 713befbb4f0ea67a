// The selected game's players and the room's seats. Some games number their
// players 0 .. count - 1 (tic-tac-toe, checkers, naval grid, chess, maze
// bombers, overhead rally and the shared-table games); the room's players may
// sit in any seats, with gaps where phones left or seats are held for them.
// One map, chosen when such a game is selected or started, says which seat
// each player sits in: player i sits in the i-th lowest seat of the playing
// mask. Everything between the session and such a game goes through it, so
// the game sees its own numbers and the room, the screens and the end of the
// game see seats. While the selected game takes seats as they are, no map is
// held and both directions are the identity.
#pragma once

#include <cstdint>

namespace shell {

// 1 when the game id's rules number their players 0 .. count - 1.
int32_t game_numbers_players(int32_t game_id);

// Holds the map of the seats in `mask` for the selected game when that game
// numbers its players; else no map. Returns the mask the game itself takes:
// its first popcount(mask) players, or `mask` unchanged without a map.
int32_t game_players_choose(int32_t mask);
// No map: players and seats are the same numbers.
void game_players_clear(void);

// The player a seat plays, -1 for a seat that does not play the mapped game.
int32_t game_player_of_seat(int32_t seat);
// The seat a player sits in, -1 for no such player (-1 stays -1).
int32_t game_seat_of_player(int32_t player);
// A mask of players as a mask of seats, and a mask of seats as players.
int32_t game_players_to_seats(int32_t player_mask);
int32_t game_seats_to_players(int32_t seat_mask);
// The players whose seat is held for a phone that has dropped, and of those
// the ones gone past their reconnect grace (seats.h).
int32_t game_players_departed(void);
int32_t game_players_gone(void);
// The away word of a view that speaks of players (session_away_word):
// bits 0..7 the players gone, bits 8..15 those reconnecting.
int32_t game_players_away_word(void);

}  // namespace shell
