// What the selected game's state says about its end and its turn. It reads
// every game, so it sits above them; it sits in the shell rather than the
// app because the session's end-of-game check (final_ranks_game_end.cpp)
// reads it. The in-game shell below reads its presentation answers through
// stage_hooks.h.
#pragma once

#include <cstdint>

int32_t app_selected_game_finished(void);
int32_t app_selected_game_winners_mask(void);
// The kind of outcome the end-of-game flow shows (3 a draw); 0 for no game.
int32_t app_selected_game_result(void);
// The seat whose turn the host's screen shows, or -1: the game's own, but
// for a game whose presentation shows another seat's move's mover until it
// has played (the host's own move shows the turn it passed on at once).
int32_t app_current_turn_seat(void);
// 1 while the game has ended but the host's screen still plays out another
// seat's move that ended it, and shows the game on until then.
int32_t app_selected_game_end_held_back(void);
// 1 when the selected game's presentation on the host's screen has nothing
// left to play for the state it has accepted (a game without one: 1).
int32_t app_selected_game_presentation_settled(void);
