// Chess: the operations the guest's entries call, for now placeholders (see
// PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void chess_scene_stage(void);
void chess_draw(int32_t font);

}  // namespace board_games
