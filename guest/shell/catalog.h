// The game catalog ("Pick a game"): ten tiles in two rows of five, a status
// pill, the preview's focus and chosen game, and the room catalog focus the
// phones are shown. A press focuses a tile; a release on a tile opens its
// pregame card.
#pragma once

#include <cstdint>

namespace shell {

// Page 0, focus on game 1 (or the next game the room can play), nothing
// chosen or pressed; publishes the focus.
void catalog_preview_reset(void);
// Moves the focus off a game the room's connected seats cannot play onto
// the next one they can, in tile order, so that the host's screen and the
// phones name a game this room can start; 1 when it moved. Nothing while a
// game or its pregame card is open, in practice (every game is open to the
// bot), or when the room can play no game.
int32_t catalog_preview_fit_room(int32_t connected_count);
// Drops the chosen game and the pressed tile; publishes the focus.
void catalog_preview_close(void);
// The same as catalog_preview_close, for the shell's callers.
void shell_close_catalog(void);
// Clears the tile held under pointer 0.
void catalog_preview_clear_pressed(void);
// Press feedback on tile slot 0..9: refocuses it when needed, then marks it
// pressed; 0 for any other slot.
int32_t catalog_preview_press_slot(int32_t slot);
// Focus on slot 0..9 and its game, nothing chosen; 0 for any other slot.
int32_t catalog_preview_refocus_slot(int32_t slot);
// Focus on an enabled game of the current page and choose it; 0 when refused.
int32_t catalog_preview_focus_game(int32_t game_id);
// Opens the pregame card of the chosen game; 0 when nothing fit to open is chosen.
int32_t catalog_preview_open_chosen(int32_t active_mask, int32_t connected_count);
// Focuses and chooses the game, then opens its pregame card; 0 when refused.
int32_t catalog_request_start(int32_t game_id, int32_t active_mask, int32_t connected_count);
// Whether the focus changed since the last call; clears the flag.
int32_t catalog_preview_take_focus_dirty(void);
// The game shown in a slot: slot + 1 on page 0, else 0.
int32_t catalog_slot_game_id(int32_t page, int32_t slot);
// Tile slot 0..9 under the point (left and top edges inside), or -1.
int32_t catalog_hit_tile(float x, float y);
// Writes the room catalog focus the phones see; 0 (nothing written) when
// refused, always while a game is selected.
int32_t room_catalog_set_focus(int32_t game_id, int32_t page, int32_t mode);

// The art sprite of a game's tile and pregame card (rally for any other id).
int32_t catalog_game_art_sprite(int32_t game);

// Tile n's rectangle in the root page area.
float catalog_tile_x(int32_t n);
float catalog_tile_y(int32_t n);
float catalog_tile_w(void);
float catalog_tile_h(void);

// Whether a tile shows its game open (no lock): in practice every game, in a
// room exactly the games the room's start check lets start with these seats.
int32_t catalog_tile_available(int32_t game, int32_t active_mask, int32_t connected_count);
// The tile of a game, locked unless available with the room's active mask
// and this count.
void catalog_draw_tile(int32_t game, int32_t slot, int32_t connected_count);
// The status pill: "You vs. a bot" in practice, else the connected count
// followed by " in the room".
void lobby_draw_status_line(int32_t font, int32_t connected_count);

}  // namespace shell
