// PLACEHOLDER: stands in for checkers until the real code lands. Each function
// records its call and arguments and returns the answer a test set for it,
// else 0.
#include "guest/games/board/checkers.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void checkers_present_reset(void) {
    placeholder_record("checkers_present_reset");
}

// PLACEHOLDER
void checkers_scene_set_square(int32_t square, int32_t piece) {
    placeholder_record("checkers_scene_set_square", square, piece);
}

// PLACEHOLDER
void checkers_scene_set(int32_t phase, int32_t current_seat, int32_t winner_seat, int32_t forced_piece,
                        int32_t draw_halfmoves, int32_t selected, int32_t viewer) {
    placeholder_record("checkers_scene_set", phase, current_seat, winner_seat, forced_piece, draw_halfmoves, selected,
                       viewer);
}

// PLACEHOLDER
void checkers_scene_rematch_flags(int32_t can_rematch, int32_t game_started) {
    placeholder_record("checkers_scene_rematch_flags", can_rematch, game_started);
}

// PLACEHOLDER
void checkers_scene_draw(int32_t font) {
    placeholder_record("checkers_scene_draw", font);
}

// PLACEHOLDER
int32_t checkers_board_hit_test(float design_x, float design_y) {
    return placeholder_record("checkers_board_hit_test", design_x, design_y);
}

// PLACEHOLDER
void checkers_present_tick(void) {
    placeholder_record("checkers_present_tick");
}

// PLACEHOLDER
void checkers_present_set_staged_square(int32_t square, int32_t piece) {
    placeholder_record("checkers_present_set_staged_square", square, piece);
}

// PLACEHOLDER
int32_t checkers_present_ingest_event(int32_t revision, int32_t sequence, int32_t reset_identity, int32_t from,
                                      int32_t to, int32_t captured, int32_t piece_before, int32_t piece_after,
                                      int32_t post, int32_t reduced_motion) {
    return placeholder_record("checkers_present_ingest_event", revision, sequence, reset_identity, from, to, captured,
                       piece_before, piece_after, post, reduced_motion);
}

}  // namespace board_games
