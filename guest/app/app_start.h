// Starting a room game for the host, in a room or in practice, and recording
// how the start went. The screens and result codes it writes are named in
// guest/shell/app_calls.h, where the session's floor reads them too.
#pragma once

#include <cstdint>

#include "guest/shell/app_calls.h"

// Starts game 1..10 for the host seat; any other id opens recovery 9.
void app_start_game(int32_t game_id);
// Records a start's result: 0 clears the pending recovery, any other value
// is a start the room refused (app_start_refused for the selected game).
void app_record_start_result(int32_t result);
// The room refused to start game_id with `result`: a selection the start
// made is taken back, the recovery screen of a retried start is left, and the
// room is in the lobby with the game's pregame card open saying the start was
// refused. Only when the selection cannot be taken back (the room cannot go
// on) does recovery 11 open.
void app_start_refused(int32_t game_id, int32_t result);
// No random seed could be drawn: recovery 10 with retry limit 2.
void app_enter_seed_failure(void);
// The network library's random seed, or 0 when none was drawn.
int32_t app_random_seed(void);
// The session's start result for a seed >= 1, else 8.
int32_t app_start_with_seed(int32_t seat, int32_t seed);
