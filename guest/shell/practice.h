// Solo practice: the operations the guest core calls, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// Starts a practice round of the game; 0 when it started.
int32_t practice_start_round(int32_t game_id);
// Enters solo practice.
void practice_enter(void);
// Leaves solo practice.
void practice_exit(void);
// The practice bots' tick.
void practice_tick(void);
}  // namespace shell
