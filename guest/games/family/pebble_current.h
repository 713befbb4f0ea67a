// Pebble current, shared-table game 22: two to four seats place three
// pebbles each on a 4 x 4 board whose cells carry currents that turn with
// every placement; the last placement scores the board. Every seat sees the
// same 52 view words but for its own seat number.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kPebbleCurrentCells = 16;
inline constexpr int32_t kPebbleCurrentSeats = 4;
inline constexpr int32_t kPebbleCurrentViewWords = 52;

// The frame's operations.
int32_t pebble_current_start(int32_t seed, int32_t active_mask, int32_t active_count);
int32_t pebble_current_submit(int32_t seat, int32_t ordinal, int32_t cell);
// 52 built, 0 refused.
int32_t pebble_current_build_snapshot(int32_t viewer_seat);
void pebble_current_reset(void);

// The neighbour of a cell in direction 0 up, 1 right, 2 down, 3 left; -1 at
// the board's edge or for any other direction.
int32_t pebble_current_neighbour(int32_t cell, int32_t direction);
// (cell + seed + move count) mod 4, wrapping like every sum here.
int32_t pebble_current_cell_current(int32_t cell);

// Seats 0..3 of a mask, and the turn order through the active ones.
int32_t pebble_current_seat_bit(int32_t seat);
bool pebble_current_seat_in_mask(int32_t mask, int32_t seat);
int32_t pebble_current_count_seats(int32_t mask);
int32_t pebble_current_first_seat(void);
int32_t pebble_current_next_seat(int32_t seat);

// Scores the board, names the winners and ends the game.
void pebble_current_finish(void);
// The hash of the view array under `key`, read through the key store; the
// viewer's word is left out, so every viewer of one state shares it.
int32_t pebble_current_hash_snapshot(uint32_t key);

}  // namespace family_games
