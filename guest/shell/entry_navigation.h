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
}  // namespace shell
