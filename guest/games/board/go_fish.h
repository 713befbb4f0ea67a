// Go fish: the operations the guest's entries call, for now placeholders (see
// PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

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
}  // namespace board_games
