// Signal shuffle (family-table game 26) for 2 to 8 seats: in the open round
// every seat sends one signal 0..3, once; it counts when it names the game's
// epoch and round and arrives inside the round's tick window. The game keeps
// each seat's signal and arrival tick and shows every seat 24 view words.
// Nothing closes the round, advances the tick or scores: the round stays
// open until the next start or reset. The game's state is the
// `signal_shuffle_*` globals; only the shared-table frame calls it.
//
// Results are the family-table codes: 0 accepted, 5 seat not active, 6 a
// seat outside the players, an ordinal that does not rise or a second
// signal, 8 wrong epoch, round, signal or tick, 12 not in play. Arithmetic
// wraps at 32 bits; rem truncates toward zero.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kSignalSeats = 8;
inline constexpr int32_t kSignalViewWords = 24;
inline constexpr int32_t kSignalHighest = 3;

// Entry operations (the frame's row 26).
// 1 started; 0 refused with nothing changed (seed or epoch below 1, or a
// mask that is not exactly the first `active_count` seats, count 2..8).
int32_t signal_shuffle_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch,
                             int32_t accessibility);
// One seat's signal, arriving at the game's current tick in the window the
// game opened: `signal_shuffle_submit_at` with the game's own open tick and
// current tick.
int32_t signal_shuffle_submit(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal);
// Fills view words 0..23 for a viewer below the seat count and returns 24;
// 0 (word count and hash zeroed) for any other viewer.
int32_t signal_shuffle_build_snapshot(int32_t viewer_seat);
void signal_shuffle_reset(void);

// Rules (signal_shuffle_rules.cpp).
// The seat and ordinal checks, then `signal_shuffle_accept_input`; an
// accepted signal records the ordinal.
int32_t signal_shuffle_submit_at(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal,
                                 int32_t open_tick, int32_t arrival_tick);
// Takes the signal when the game is in play, the epoch, round, signal and
// ticks are right and the seat is active and has not sent yet.
int32_t signal_shuffle_accept_input(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t open_tick,
                                    int32_t arrival_tick);
// 2^seat for seats 0..7, else 0.
int32_t signal_shuffle_seat_bit(int32_t seat);
// (mask div seat bit) rem 2 = 1; false for a seat outside 0..7.
bool signal_shuffle_seat_in_mask(int32_t mask, int32_t seat);
// The count is 2..8 and the mask is 2^count - 1.
bool signal_shuffle_mask_is_first_seats(int32_t mask, int32_t count);
// (3 × round + seed) rem 2, (seed + 5 × round + 1) rem 2, and 1 when
// (round + seed) rem 2 is 1.
int32_t signal_shuffle_parity_a(int32_t round);
int32_t signal_shuffle_parity_b(int32_t round);
int32_t signal_shuffle_parity_flag(int32_t round);

}  // namespace family_games
