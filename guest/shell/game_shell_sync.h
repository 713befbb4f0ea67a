// The host's view of the in-game shell, rebuilt from the session: the
// selected game, the room's network status and the end-of-game flow. It
// reads the session and the registry, so it sits on the session's floor and
// writes into the in-game shell below it through game_shell_open() and
// game_shell_set_terminal().
#pragma once

#include <cstdint>

namespace shell {

// Rebuilds the host's view (seat 0) from the selected game, the room's
// network status and the end-of-game flow. Runs once per tick and twice per
// render.
void game_shell_sync_host_view(void);
// The shell's status: 2 at the results, 1 while a game is played, else 0.
int32_t app_match_stage(void);

}  // namespace shell
