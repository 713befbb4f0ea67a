// PLACEHOLDER: stands in for the in-game shell until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/game_shell.h"

#include "guest/guest_state.h"
#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t game_shell_reduced_motion(void) {
    return placeholder_record("game_shell_reduced_motion");
}

// PLACEHOLDER
void game_shell_reset(void) {
    placeholder_record("game_shell_reset");
}

// PLACEHOLDER
void game_shell_set_accessibility(int32_t high_contrast, int32_t reduced_motion) {
    placeholder_record("game_shell_set_accessibility", high_contrast, reduced_motion);
}

// PLACEHOLDER
void game_shell_sync_host_view(void) {
    placeholder_record("game_shell_sync_host_view");
}

// The connection strip shows while warning ticks are left and the room is
// not connected.
int32_t game_shell_warning_shown(void) {
    return game_shell_state::warning_ticks > 0 && game_shell_state::connection_state != 1 ? 1 : 0;
}

// PLACEHOLDER
void game_shell_draw_results(void) {
    placeholder_record("game_shell_draw_results");
}

// PLACEHOLDER
int32_t game_shell_keyboard_input(void) {
    return placeholder_record("game_shell_keyboard_input");
}

// PLACEHOLDER
int32_t game_shell_pointer_hit(float design_x, float design_y) {
    return placeholder_record("game_shell_pointer_hit", design_x, design_y);
}

// PLACEHOLDER
int32_t game_shell_pointer_input(float design_x, float design_y) {
    return placeholder_record("game_shell_pointer_input", design_x, design_y);
}

// PLACEHOLDER
int32_t game_shell_captures_pointer(void) {
    return placeholder_record("game_shell_captures_pointer");
}

// PLACEHOLDER
void game_shell_warning_countdown(void) {
    placeholder_record("game_shell_warning_countdown");
}

}  // namespace shell
