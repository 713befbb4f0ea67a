// PLACEHOLDER: stands in for naval grid until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/board/naval_grid.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void naval_present_reset(void) {
    placeholder_record("naval_present_reset");
}

// PLACEHOLDER
void naval_scene_load_view(int32_t viewer, int32_t results) {
    placeholder_record("naval_scene_load_view", viewer, results);
}

// PLACEHOLDER
void naval_render(int32_t font) {
    placeholder_record("naval_render", font);
}

// PLACEHOLDER
int32_t naval_hit_board(float design_x, float design_y) {
    return placeholder_record("naval_hit_board", design_x, design_y);
}

// PLACEHOLDER
void naval_select_cell(int32_t cell) {
    placeholder_record("naval_select_cell", cell);
}

// PLACEHOLDER
int32_t naval_hit_pending_cell(float design_x, float design_y) {
    return placeholder_record("naval_hit_pending_cell", design_x, design_y);
}

// PLACEHOLDER
void naval_present_submit_cell(int32_t cell, int32_t sequence) {
    placeholder_record("naval_present_submit_cell", cell, sequence);
}

// PLACEHOLDER
void naval_present_step(void) {
    placeholder_record("naval_present_step");
}

// PLACEHOLDER
void naval_tick(void) {
    placeholder_record("naval_tick");
}

}  // namespace board_games
