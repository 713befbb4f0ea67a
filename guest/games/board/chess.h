// Chess: the operations the guest's entries call, for now placeholders (see
// PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void chess_scene_stage(void);
void chess_draw(int32_t font);

// Re-reads chess's seat identity for its presentation.
void chess_present_reset(void);
// Pushes chess's state to its presentation.
void chess_push_present(void);
}  // namespace board_games
