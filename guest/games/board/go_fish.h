// Go fish (game id 2): its rules, and the operations of its screen the
// guest's entries call, for now placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

// Rules (go_fish_rules.cpp). Seats 0..7; ranks 0..12 (0 the ace, 1..9 the
// two to the ten, 10 jack, 11 queen, 12 king). The deck is shuffled by the
// game's own seeded generator, so a seed, mask and count always deal the same.
inline constexpr int32_t kGoFishRanks = 13;
inline constexpr int32_t kGoFishDeckSize = 52;
inline constexpr int32_t kGoFishSnapshotWords = 48;

// Clears every field of the game to its idle value.
void go_fish_reset(void);
// Shuffles and deals for the seats of the mask: 1 started, 0 refused (seed
// below 1, a count outside 2..8 or one that is not the mask's).
int32_t go_fish_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The seat asks the target for a rank: 12 not playing, 9 not the seat's
// turn, 13 a bad target, 11 a bad rank, 14 a rank the seat does not hold,
// else 0.
int32_t go_fish_apply_ask(int32_t seat, int32_t target, int32_t rank);
// Cards of the rank in the seat's hand; 0 for a seat or rank out of range.
int32_t go_fish_rank_count(int32_t seat, int32_t rank);
int32_t go_fish_random_below(int32_t n);
void go_fish_shuffle_deck(void);
// The rank drawn into the seat's hand, -1 when none could be.
int32_t go_fish_draw_card(int32_t seat);
void go_fish_collect_books(int32_t seat);
// 1 when the seat's hand holds a card after refilling it from the pond.
int32_t go_fish_refill_hand(int32_t seat);
void go_fish_next_seat(void);
void go_fish_end_turn(void);
void go_fish_finish(void);
int32_t go_fish_seat_in_mask(int32_t mask, int32_t seat);
int32_t go_fish_count_mask_seats(int32_t mask);

// Snapshot (go_fish_snapshot.cpp).
// Fills the 48 words one playing seat may see; 0 (and no words) for any
// other seat.
int32_t go_fish_build_snapshot(int32_t seat);
// h = revision * 31 + seat * 37 + 23, then h * 43 + word over the 48 words.
int32_t go_fish_snapshot_hash(int32_t seat, int32_t revision);

void go_fish_present_reset(void);
// 1 when the host's view (seat 0) is valid after refreshing it from the game.
int32_t go_fish_refresh_host_view(void);
void go_fish_render(int32_t font);

// Left x of the primary button.
int32_t go_fish_button_x(void);
// Top y of the primary button.
int32_t go_fish_button_y(void);
// Width of the primary button.
int32_t go_fish_button_w(void);
// Height of the primary button.
int32_t go_fish_button_h(void);
// Press feedback of the primary button.
void go_fish_set_primary_pressed(int32_t pressed);
// Cards of this rank in the host's view.
int32_t go_fish_view_rank_count(int32_t rank);
// 1 when the seat still holds cards in the host's view.
int32_t go_fish_view_seat_plays(int32_t seat);
// Rank 0..12 of the button under the point, or -1.
int32_t go_fish_hit_rank_button(float design_x, float design_y);
// Seat under the point, or -1.
int32_t go_fish_target_hit_test(float design_x, float design_y);
// Shows the host's ask pending.
void go_fish_present_pending_ask(int32_t rank, int32_t target, int32_t sequence);
// Acknowledges the host's pending ask.
void go_fish_present_ack(int32_t sequence, int32_t accepted);
// Advances the go fish presentation.
void go_fish_present_tick(void);

// Screen (go_fish_render.cpp, go_fish_input.cpp): drawn and hit-tested from
// the host's accepted view, the scene and the presentation only.
// 0: go fish has no exit control of its own in practice.
int32_t go_fish_practice_exit_hit(void);
}  // namespace board_games
