// What the selected game's state says about its end and its turn.
#pragma once

#include <cstdint>

int32_t app_selected_game_finished(void);
int32_t app_selected_game_winners_mask(void);
// The kind of outcome the end-of-game flow shows (3 a draw); 0 for no game.
int32_t app_selected_game_result(void);
// The seat whose turn it is, or -1.
int32_t app_current_turn_seat(void);
// 1 when the selected game's presentation on the host's screen has nothing
// left to play for the state it has accepted (a game without one: 1).
int32_t app_selected_game_presentation_settled(void);
