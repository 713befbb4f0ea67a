// The quick demo: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void solo_demo_stop(void);

// 1 while the quick demo runs.
int32_t solo_demo_is_active(void);
// Ends the quick demo; 0 when it ended, else the refusing result (7 when none runs).
int32_t solo_demo_end(void);
// Starts the quick demo; 0 when it started.
int32_t solo_demo_start(void);
// Restarts the quick demo's game; 0 when it restarted.
int32_t solo_demo_restart(void);
// One move of the quick demo's bot.
void solo_demo_bot_step(void);
}  // namespace shell
