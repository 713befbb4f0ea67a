// Command application: a command that passed the session's checks reaches
// the room (select a game, return to the lobby), the end-of-game flow
// (rematch request and answer), the selected game's start, or the selected
// game's own move through its row of the game contract. The result code of
// this step is the command's result.
#pragma once

#include <cstdint>

#include "guest/stage/command_codes.h"

namespace shell {

// A start command for maze bombers or overhead rally first hands the
// session epoch to the lockstep ring; then shell_handle_command.
int32_t session_apply_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                              int32_t sequence, int32_t epoch);
// The decision table of command application; the first matching rule gives
// the result.
int32_t shell_handle_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                             int32_t sequence, int32_t epoch);
// Starts the selected game for these players: 1 started, 0 refused or no
// game (or an unknown one) selected.
int32_t session_start_selected_game(int32_t seed, int32_t mask, int32_t count, int32_t epoch);
// Every game back to its not-started state: the ten room games in id order,
// then the shared tables.
void session_reset_all_games(void);

}  // namespace shell
