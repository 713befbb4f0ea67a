// The pregame card: between choosing a game in the catalog and playing it,
// the game's art, texts and the seats at the table, and a start button. The
// card asks the room's start check (pregame_start_check.h) whether the game
// can start with the connected seats; a start is guarded so one press starts
// at most one game (the room's select-game command checks the guard).
#pragma once

#include <cstdint>

#include "guest/shell/pregame_start_check.h"

namespace shell {

// Every pregame field 0: no card.
void pregame_reset(void);
// Opens the card of a game for the seats; 1 when the game can start with them.
int32_t pregame_open(int32_t game_id, int32_t active_mask, int32_t connected_count);
// Re-checks an open card after a seat change; a change disarms a pending start.
void pregame_update_seats(int32_t active_mask, int32_t connected_count);

// Player range of a room game; 0 and 0 for any other id.
int32_t pregame_min_players(int32_t game_id);
int32_t pregame_max_players(int32_t game_id);
// Mask 0..255 and count 0..8 with exactly count of the eight bits set.
int32_t pregame_mask_fits(int32_t mask, int32_t count);
// The card's start check for these seats (the stored ones must match).
int32_t pregame_fits(int32_t mask, int32_t count);
// Not armed, not loading, and the start check passes.
int32_t pregame_can_start(int32_t mask, int32_t count);
// Sets the guard and loading when a start may begin; 0 when refused.
int32_t pregame_arm_start(int32_t mask, int32_t count);
// Clears the guard and loading when armed.
void pregame_release_guard(void);
// The room refused the card's start with this result: the guard is released
// and the card says the start was refused until the seats change or the
// start is pressed again. Nothing with no card or a result of 0.
void pregame_note_refused(int32_t result);
// The start button: arms and starts the card's game, or records result 8.
void pregame_try_start(void);
// Flips the help; 0 (nothing changed) with no card or an unavailable one.
int32_t pregame_toggle_help(void);
// Bit 0 loading, 1 unavailable, 2 help expanded, 3 start guard.
int32_t pregame_flags(void);

// Hit tests of the back button, the help button and the start button.
int32_t pregame_hit_back(float x, float y);
int32_t pregame_hit_right_corner(float x, float y);
int32_t pregame_hit_action_button(float x, float y);

// Leaves part `slot` of the card's page (1 game card, 2 how to play,
// 3 seats, 4 action button) as the kit's current rectangle.
void ui_layout_pregame_panel(int32_t slot);
// Seat badge slot n (0..7) of the seats panel as the current rectangle.
void ui_layout_seat_slot(int32_t n);

void pregame_draw(void);

}  // namespace shell
