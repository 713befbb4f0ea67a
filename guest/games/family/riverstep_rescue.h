// Riverstep rescue (family-table game 29): a cooperative route puzzle for two
// to six seats. Every seat starts on route position 0 and the table wins
// together when every seat stands on position 4 before the shared budget of
// actions is spent. Seats act strictly in turn: a step (allowed by the
// current layout's column of the step table; a forward jump of two or more
// costs one stability, and nothing steps at stability 0), a brace (buys
// stability back) or a rotate (switches to the next layout, once). The
// game's state is the `riverstep_rescue_*` globals; only the shared-table
// frame calls it.
//
// With stability 0 and no token left every action is refused and the round
// stays in play until the frame resets or restarts it: the rules end a round
// only on a rescue or on the spent budget.
//
// Results are the family-table codes: 0 accepted, 3 seat not in the game,
// 6 ordinal out of order, 7 no stability left, 8 kind, target or token not
// allowed, 9 not the seat's turn, 12 not in play, 13 a step the route does
// not allow. Arithmetic wraps at 32 bits.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kRiverstepSeats = 6;
inline constexpr int32_t kRiverstepGoal = 4;
inline constexpr int32_t kRiverstepViewWords = 48;

enum RiverstepKind : int32_t { kRiverstepStep = 1, kRiverstepBrace = 2, kRiverstepRotate = 3 };

// Entry operations (the frame's row 29).
// 1 started; 0 refused with nothing changed (seed below 1, mask outside
// 1..63, count outside 2..6 or not the mask's number of seats).
int32_t riverstep_rescue_start(int32_t seed, int32_t active_mask, int32_t active_count);
// One seat's action of `kind` toward `target`; `ordinal` must be the seat's
// last plus one.
int32_t riverstep_rescue_submit(int32_t seat, int32_t ordinal, int32_t kind, int32_t target);
// Fills the 48 view words for a seat of a started round and returns 48; 0
// (word count 0, words and hash kept) for any other viewer.
int32_t riverstep_rescue_build_snapshot(int32_t viewer_seat);
void riverstep_rescue_reset(void);

// Rules (riverstep_rescue_rules.cpp).
// 2^n for n 0..5, else 0.
int32_t riverstep_rescue_pow2(int32_t n);
// 1 when the seat is 0..5 and (mask div 2^seat) rem 2 = 1.
int32_t riverstep_rescue_seat_in_mask(int32_t mask, int32_t seat);
int32_t riverstep_rescue_count_seats(int32_t mask);
// The positions reachable in one step from `position` in `layout`, bit t
// for position t; any layout but 0 and 1 reads layout 2, any position but
// 0..3 reads position 4.
int32_t riverstep_rescue_step_mask(int32_t layout, int32_t position);
// The first seat of the mask after `seat`, wrapping over 0..5 (the seat
// itself last; from -1 the lowest); -1 when none is.
int32_t riverstep_rescue_next_seat(int32_t seat);

}  // namespace family_games
