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
// Before and after a screen is drawn: the backdrop and column cards, then
// the shell's layers (page_chrome.h).
void game_shell_frame_begin(void);
void game_shell_update(void);
// 1 while the connection warning strip is shown.
int32_t game_shell_warning_shown(void);
// The results overlay over a finished game.
void game_shell_draw_results(void);

// The intent code of the shell's keyboard shortcuts, 0 when none.
int32_t game_shell_keyboard_input(void);
// 1 when the shell takes a press at the point (it then holds the pointer).
int32_t game_shell_pointer_hit(float design_x, float design_y);
// The intent code of a release routed through the shell, 0 when none.
int32_t game_shell_pointer_input(float design_x, float design_y);
// 1 while the shell holds the pointer.
int32_t game_shell_captures_pointer(void);
// Counts down the shell's warning.
void game_shell_warning_countdown(void);
}  // namespace shell
