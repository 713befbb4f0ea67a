// Foxy fences (family-table game 28): two to four seats take turns on a
// fixed graph of seven nodes and ten edges. On its turn a seat moves the fox
// along an open edge at the fox's node, places one of its two fences on an
// open edge, or both. Moving the fox onto the goal node 6 wins alone; when
// the fox has no open edge left, or after twelve turns, the seats that placed
// the most fences win. The game's state is the `foxy_fences_*` globals; only
// the shared-table frame calls it.
//
// Results are the family-table codes: 0 accepted, 5 seat not active, 6 seat
// outside the count or ordinal out of order, 8 not the seat's turn or an edge
// not allowed, 12 not in play. Arithmetic wraps at 32 bits.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kFoxySeats = 4;
inline constexpr int32_t kFoxyEdges = 10;
inline constexpr int32_t kFoxyGoalNode = 6;
inline constexpr int32_t kFoxyTurnLimit = 12;
inline constexpr int32_t kFoxyViewWords = 32;

// Edge owners besides the seats 0..3 that fenced an edge.
enum FoxyEdgeOwner : int32_t { kFoxyOpen = -1, kFoxyClosedAtStart = -2, kFoxyWalked = -3 };

// Entry operations (the frame's row 28).
// 1 started; 0 refused with nothing changed (seed or epoch below 1, or a
// mask that is not exactly the first `active_count` seats, count 2..4).
int32_t foxy_fences_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch);
// One seat's turn: a route edge to walk and a fence edge to place, -1 for
// none. `turn` must be the game's turn count and `ordinal` the seat's last
// plus one.
int32_t foxy_fences_submit(int32_t turn, int32_t seat, int32_t route_edge, int32_t fence_edge, int32_t ordinal);
// Fills the 32 view words for an active seat and returns 32; 0 (word count
// and hash zeroed, words kept) for any other viewer.
int32_t foxy_fences_build_snapshot(int32_t viewer_seat);
void foxy_fences_reset(void);

// Rules (foxy_fences_rules.cpp).
// 2^seat for seats 0..3, else 0.
int32_t foxy_fences_seat_bit(int32_t seat);
// The seat bit is non-zero and (mask div bit) rem 2 = 1.
bool foxy_fences_seat_is_active(int32_t mask, int32_t seat);
// 1 when the count is 2..4, the mask at least 1 and the mask 2^count - 1.
int32_t foxy_fences_mask_is_first_seats(int32_t mask, int32_t count);
// 1 when the edge is 0..9 and open.
int32_t foxy_fences_edge_is_open(int32_t edge);
// 1 when some open edge touches the node.
int32_t foxy_fences_fox_can_move(int32_t node);
// The first active seat after `seat`, wrapping over 0..3 (the seat itself
// last); -1 when none is.
int32_t foxy_fences_next_seat(int32_t seat);

}  // namespace family_games
