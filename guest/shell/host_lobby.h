// The host lobby and the join screen: the operations the guest's entries call,
// for now placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void host_lobby_reset(void);
// 1 while the host lobby holds its presentation on screen.
int32_t host_lobby_presenting(void);
void shell_draw_entry_screen(void);
void entry_join_screen_draw(void);

}  // namespace shell
