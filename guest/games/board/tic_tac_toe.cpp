// PLACEHOLDER: stands in for tic-tac-toe until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/board/tic_tac_toe.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void ttt_present_reset(void) {
    placeholder_record("ttt_present_reset");
}

// PLACEHOLDER
void ttt_scene_set_cell(int32_t row, int32_t left, int32_t middle, int32_t right) {
    placeholder_record("ttt_scene_set_cell", row, left, middle, right);
}

// PLACEHOLDER
void ttt_scene_phase(int32_t phase) {
    placeholder_record("ttt_scene_phase", phase);
}

// PLACEHOLDER
void ttt_scene_set_current_seat(int32_t seat) {
    placeholder_record("ttt_scene_set_current_seat", seat);
}

// PLACEHOLDER
void ttt_scene_set_winner(int32_t seat) {
    placeholder_record("ttt_scene_set_winner", seat);
}

// PLACEHOLDER
void ttt_scene_set_viewer(int32_t seat) {
    placeholder_record("ttt_scene_set_viewer", seat);
}

// PLACEHOLDER
void ttt_scene_flags(int32_t waiting, int32_t game_started) {
    placeholder_record("ttt_scene_flags", waiting, game_started);
}

// PLACEHOLDER
void ttt_scene_set_can_rematch(int32_t can_rematch) {
    placeholder_record("ttt_scene_set_can_rematch", can_rematch);
}

// PLACEHOLDER
void ttt_render(uint32_t atlas_key, int32_t index, int32_t capacity, int32_t font) {
    placeholder_record("ttt_render", atlas_key, index, capacity, font);
}

// PLACEHOLDER
int32_t ttt_board_left(void) {
    return placeholder_record("ttt_board_left");
}

// PLACEHOLDER
int32_t ttt_board_top(void) {
    return placeholder_record("ttt_board_top");
}

// PLACEHOLDER
int32_t ttt_grid_size(void) {
    return placeholder_record("ttt_grid_size");
}

// PLACEHOLDER
int32_t ttt_cell_size(void) {
    return placeholder_record("ttt_cell_size");
}

// PLACEHOLDER
void ttt_present_set_pending(int32_t cell, int32_t sequence) {
    placeholder_record("ttt_present_set_pending", cell, sequence);
}

// PLACEHOLDER
void ttt_present_ack_sequence(int32_t sequence, int32_t refused) {
    placeholder_record("ttt_present_ack_sequence", sequence, refused);
}

// PLACEHOLDER
void ttt_tick(void) {
    placeholder_record("ttt_tick");
}

// PLACEHOLDER
void ttt_present_tick(void) {
    placeholder_record("ttt_present_tick");
}

}  // namespace board_games
