// The pregame card: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void pregame_draw(void);
// Clears the pregame card's state.
void pregame_reset(void);

// 1 when the point is on the pregame card's back button.
int32_t pregame_hit_back(float design_x, float design_y);
// 1 when the point is on the pregame card's help corner.
int32_t pregame_hit_right_corner(float design_x, float design_y);
// Shows or hides the pregame card's help.
void pregame_toggle_help(void);
// 1 when the point is on the pregame card's start button.
int32_t pregame_hit_action_button(float design_x, float design_y);
// Starts the pregame card's game when it may.
void pregame_try_start(void);
// Updates the pregame's seats.
void pregame_update_seats(int32_t connected_mask, int32_t connected_count);
}  // namespace shell
