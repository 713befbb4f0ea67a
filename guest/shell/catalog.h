// The game catalog screen: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void catalog_preview_reset(void);
// The game shown in a catalog slot; below 1 for an empty slot.
int32_t catalog_slot_game_id(int32_t page, int32_t slot, int32_t connected_count);
void catalog_draw_tile(int32_t game, int32_t slot, int32_t connected_count);
void lobby_draw_status_line(int32_t font, int32_t connected_count, int32_t mode);

// Closes the catalog preview.
void catalog_preview_close(void);
// Closes the catalog preview from the shell.
void shell_close_catalog(void);
// Tile slot 0..9 under the point, or -1.
int32_t catalog_hit_tile(float design_x, float design_y);
// Press feedback on a catalog tile.
void catalog_preview_press_slot(int32_t slot);
// Clears the pressed catalog tile.
void catalog_preview_clear_pressed(void);
// Non-zero when the start of the game was requested.
int32_t catalog_request_start(int32_t game_id, int32_t active_mask, int32_t connected_count);
// 1 once after the catalog focus changed.
int32_t catalog_preview_take_focus_dirty(void);
}  // namespace shell
