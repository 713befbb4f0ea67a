// PLACEHOLDER: stands in for the game catalog screen until the real code
// lands. Each function records its call and arguments and returns the answer a
// test set for it, else 0.
#include "guest/shell/catalog.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void catalog_preview_reset(void) {
    placeholder_record("catalog_preview_reset");
}

// PLACEHOLDER
int32_t catalog_slot_game_id(int32_t page, int32_t slot, int32_t connected_count) {
    return placeholder_record("catalog_slot_game_id", page, slot, connected_count);
}

// PLACEHOLDER
void catalog_draw_tile(int32_t game, int32_t slot, int32_t connected_count) {
    placeholder_record("catalog_draw_tile", game, slot, connected_count);
}

// PLACEHOLDER
void lobby_draw_status_line(int32_t font, int32_t connected_count, int32_t mode) {
    placeholder_record("lobby_draw_status_line", font, connected_count, mode);
}

// PLACEHOLDER
void catalog_preview_close(void) {
    placeholder_record("catalog_preview_close");
}

// PLACEHOLDER
void shell_close_catalog(void) {
    placeholder_record("shell_close_catalog");
}

// PLACEHOLDER
int32_t catalog_hit_tile(float design_x, float design_y) {
    return placeholder_record("catalog_hit_tile", design_x, design_y);
}

// PLACEHOLDER
void catalog_preview_press_slot(int32_t slot) {
    placeholder_record("catalog_preview_press_slot", slot);
}

// PLACEHOLDER
void catalog_preview_clear_pressed(void) {
    placeholder_record("catalog_preview_clear_pressed");
}

// PLACEHOLDER
int32_t catalog_request_start(int32_t game_id, int32_t active_mask, int32_t connected_count) {
    return placeholder_record("catalog_request_start", game_id, active_mask, connected_count);
}

// PLACEHOLDER
int32_t catalog_preview_take_focus_dirty(void) {
    return placeholder_record("catalog_preview_take_focus_dirty");
}

}  // namespace shell
