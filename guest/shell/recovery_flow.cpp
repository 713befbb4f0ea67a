// PLACEHOLDER: stands in for the recovery flow until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/recovery_flow.h"

#include "guest/guest_state.h"
#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void recovery_flow_draw_actions(void) {
    placeholder_record("recovery_flow_draw_actions");
}

// PLACEHOLDER
void recovery_flow_open(int32_t failure_code, int32_t retry_limit) {
    placeholder_record("recovery_flow_open", failure_code, retry_limit);
}

// PLACEHOLDER
int32_t recovery_flow_resolve(int32_t generation, int32_t success, int32_t failure_code) {
    return placeholder_record("recovery_flow_resolve", generation, success, failure_code);
}

// PLACEHOLDER
void main_recovery_clear(void) {
    placeholder_record("main_recovery_clear");
}

// PLACEHOLDER
int32_t recovery_flow_hit_action_button(float design_x, float design_y) {
    return placeholder_record("recovery_flow_hit_action_button", design_x, design_y);
}

// PLACEHOLDER
void recovery_flow_press(int32_t action) {
    placeholder_record("recovery_flow_press", action);
}

// PLACEHOLDER
int32_t recovery_flow_action_enabled(int32_t action) {
    return placeholder_record("recovery_flow_action_enabled", action);
}

// PLACEHOLDER
int32_t recovery_flow_take_pressed(int32_t action) {
    return placeholder_record("recovery_flow_take_pressed", action);
}

// PLACEHOLDER
int32_t recovery_flow_retry(void) {
    return placeholder_record("recovery_flow_retry");
}

// PLACEHOLDER
void recovery_flow_reset(void) {
    placeholder_record("recovery_flow_reset");
}

// PLACEHOLDER
void recovery_flow_dismiss(void) {
    placeholder_record("recovery_flow_dismiss");
}

// PLACEHOLDER
void recovery_flow_tick(void) {
    placeholder_record("recovery_flow_tick");
}

// PLACEHOLDER
int32_t recovery_flow_retry_ready(int32_t generation) {
    return placeholder_record("recovery_flow_retry_ready", generation);
}

// The in-game overlay covers the shell when the room cannot go on during
// local play.
int32_t recovery_flow_overlay_shown(void) {
    return recovery_flow::active != 0 && recovery_flow::severity == 3 && game_shell_state::connection_state == 0 ? 1
                                                                                                                 : 0;
}

// PLACEHOLDER
void recovery_flow_draw_overlay(void) {
    placeholder_record("recovery_flow_draw_overlay");
}

// PLACEHOLDER
uint32_t recovery_flow_title(void) {
    return static_cast<uint32_t>(placeholder_record("recovery_flow_title"));
}

}  // namespace shell
