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
// Square 0..63 under the point, or -1.
int32_t chess_board_hit_test(float design_x, float design_y, int32_t flipped);
// Promotion piece 1..4 under the point, else 0.
int32_t chess_promotion_hit_test(float design_x, float design_y);
// 1 when the move promotes a pawn.
int32_t chess_is_promotion_move(int32_t from, int32_t to);
// Advances the chess presentation.
void chess_present_tick(void);
}  // namespace board_games
