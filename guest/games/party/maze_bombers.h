// Maze bombers: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void maze_present_reset(void);
void maze_refresh_host_view(void);
void maze_render(int32_t font);

}  // namespace party_games
