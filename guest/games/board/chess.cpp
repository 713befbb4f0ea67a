// PLACEHOLDER: stands in for chess until the real code lands. Each function
// records its call and arguments and returns the answer a test set for it,
// else 0.
#include "guest/games/board/chess.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void chess_scene_stage(void) {
    placeholder_record("chess_scene_stage");
}

// PLACEHOLDER
void chess_draw(int32_t font) {
    placeholder_record("chess_draw", font);
}

// PLACEHOLDER
void chess_present_reset(void) {
    placeholder_record("chess_present_reset");
}

// PLACEHOLDER
void chess_push_present(void) {
    placeholder_record("chess_push_present");
}

// PLACEHOLDER
int32_t chess_board_hit_test(float design_x, float design_y, int32_t flipped) {
    return placeholder_record("chess_board_hit_test", design_x, design_y, flipped);
}

// PLACEHOLDER
int32_t chess_promotion_hit_test(float design_x, float design_y) {
    return placeholder_record("chess_promotion_hit_test", design_x, design_y);
}

// PLACEHOLDER
void chess_present_tick(void) {
    placeholder_record("chess_present_tick");
}

}  // namespace board_games
