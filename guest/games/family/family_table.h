// The shared-table frame of the family-table games (ids 21..30): the one
// door between the room session and the ten games. It keeps which game runs
// with which seats, numbers every seat's actions and hands start, action,
// view and reset to the game by its row of the dispatch table.
#pragma once

#include <cstdint>

namespace family_games {

// Resets all ten shared-table games, clears the active game (epoch 1), the
// family snapshot and every seat's counters.
void family_table_reset_all(void);
// Starts a shared-table game for the lowest `count` seats: 1 started,
// 0 refused (nothing changes when the frame's own tests refuse).
int32_t family_table_start(int32_t game_id, int32_t seed, int32_t active_mask, int32_t count, int32_t epoch);
// One seat's action in the active shared-table game: 6 when the frame
// refuses it, else the game's own result code.
int32_t family_table_submit(int32_t game_id, int32_t seat, int32_t sequence, int32_t first, int32_t second);

// The frame's helpers.

// Whether the id is one of the shared-table games, 21..30.
bool family_table_is_game(int32_t game_id);
// Whether the mask holds exactly the first `count` seats, count 2..8.
bool family_table_mask_is_first_seats(int32_t mask, int32_t count);
// Whether seat 0..7 is in the mask, read as (mask div 2^seat) rem 2 = 1,
// so a negative mask holds no seat.
bool family_table_seat_in_mask(int32_t mask, int32_t seat);
// Stores an epoch of at least 1 as the active epoch; false (nothing stored)
// for any other.
bool family_table_set_epoch(int32_t epoch);

}  // namespace family_games
