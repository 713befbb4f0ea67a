// Checkers: the operations the guest's entries call, for now placeholders (see
// PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void checkers_present_reset(void);
void checkers_scene_set_square(int32_t square, int32_t piece);
void checkers_scene_set(int32_t phase, int32_t current_seat, int32_t winner_seat, int32_t forced_piece,
                        int32_t draw_halfmoves, int32_t selected, int32_t viewer);
void checkers_scene_rematch_flags(int32_t can_rematch, int32_t game_started);
void checkers_scene_draw(int32_t font);

// Dark square 0..31 under the point, or -1.
int32_t checkers_board_hit_test(float design_x, float design_y);
// Advances the checkers presentation.
void checkers_present_tick(void);
// Stages one square of the board.
void checkers_present_set_staged_square(int32_t square, int32_t piece);
// Takes the authoritative move event.
void checkers_present_ingest_event(int32_t revision, int32_t sequence, int32_t reset_identity, int32_t from, int32_t to,
                                   int32_t captured, int32_t piece_before, int32_t piece_after, int32_t post,
                                   int32_t reduced_motion);
}  // namespace board_games
