// Pocket provinces (family-table game 27): a territory game for two to four
// seats on a 4 × 4 map whose terrain kinds the seed fixes. In turn each seat
// claims a free cell with a tile 0..2; after three full rounds the map is
// scored once under the seed's variant and the top scores win. Cells are
// row-major 0..15. The game's state is the `pocket_provinces_*` globals; only
// the shared-table frame calls it.
//
// Results are the family-table codes: 0 claimed, 3 seat not in the game,
// 6 ordinal out of order, 9 not in play or not the seat's turn, 10 cell
// taken, 11 cell or tile out of range, 12 game finished. Arithmetic wraps at
// 32 bits; div and mod truncate toward zero.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kPocketSeats = 4;
inline constexpr int32_t kPocketCells = 16;
inline constexpr int32_t kPocketViewWords = 32;

// Entry operations (the frame's row 27).
// 1 started; 0 refused with nothing written (seed below 1, mask outside
// 1..15, count outside 2..4 or not the mask's number of seats).
int32_t pocket_provinces_start(int32_t seed, int32_t active_mask, int32_t active_count);
// One seat's claim; `ordinal` must be the seat's last plus one.
int32_t pocket_provinces_submit(int32_t seat, int32_t ordinal, int32_t cell, int32_t tile);
// Fills the 32 view words for a seat of the game at the current revision
// and returns 32; 0 for a stale revision (nothing written) or a viewer that
// does not play (word count and hash zeroed, words kept).
int32_t pocket_provinces_build_snapshot(int32_t viewer_seat, int32_t revision);
// Every global to its reset value but the terrain masks, which the final
// scoring clears before use.
void pocket_provinces_reset(void);

// Rules (pocket_provinces_rules.cpp).
// 1 when b is 0..3 and (mask div 2^b) mod 2 = 1.
int32_t pocket_provinces_mask_has_bit(int32_t mask, int32_t b);
// 2^n for n 0..3, else 0.
int32_t pocket_provinces_pow2(int32_t n);
int32_t pocket_provinces_count_seats(int32_t mask);
int32_t pocket_provinces_first_seat(void);
// The first seat after `seat` in the game's mask, wrapping over 0..3; -1 if
// none.
int32_t pocket_provinces_next_seat(int32_t seat);

}  // namespace family_games
