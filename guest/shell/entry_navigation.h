// Entry navigation and the home screen: the operations the guest's entries
// call, for now placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void entry_navigation_reset(void);
// The open entry route: 0 home, 1 hosting, 2 joining, 3 quick demo, 4 solo practice.
int32_t entry_navigation_route(void);
void shell_draw_home_screen(void);

// Closes the open route and resets focus.
void entry_navigation_close_route(void);
// The entry action chosen with the keyboard, 0 when none.
int32_t entry_navigation_keys(void);
// 1 when the focused entry action was activated.
int32_t entry_navigation_activate_focused(int32_t action);
// Clears the entry activation latch.
void entry_navigation_clear_activation(void);
// A press on the entry cards.
void entry_navigation_pointer_press(float design_x, float design_y);
// The action of the entry card released on, else 0.
int32_t entry_navigation_activate_pressed(float design_x, float design_y);
// 1 when the point is on an opened route's close button.
int32_t entry_navigation_hit_close_button(float design_x, float design_y);
}  // namespace shell
