// The in-game shell: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// 1 while the shell asks for reduced motion.
int32_t game_shell_reduced_motion(void);
void game_shell_reset(void);
void game_shell_set_accessibility(int32_t high_contrast, int32_t reduced_motion);
void game_shell_sync_host_view(void);
void game_shell_frame_begin(void);
void game_shell_update(int32_t font);

}  // namespace shell
