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
}  // namespace board_games
