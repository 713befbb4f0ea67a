// The recovery flow: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void recovery_flow_draw_actions(void);

// Opens the recovery flow for a failure.
void recovery_flow_open(int32_t failure_code, int32_t retry_limit);
// Resolves a pending retry generation.
// 1 when the retry of that generation was resolved, 0 when refused.
int32_t recovery_flow_resolve(int32_t generation, int32_t success, int32_t failure_code);
// Clears the pending recovery after a successful start.
void main_recovery_clear(void);
// 1 when the point is on the recovery action button.
int32_t recovery_flow_hit_action_button(float design_x, float design_y);
// Press feedback of a recovery action.
void recovery_flow_press(int32_t action);
// 1 when the recovery action is offered.
int32_t recovery_flow_action_enabled(int32_t action);
// 1 when the pressed action was this one (the press is consumed).
int32_t recovery_flow_take_pressed(int32_t action);
// Starts a retry; its generation.
int32_t recovery_flow_retry(void);
// Closes the recovery flow.
void recovery_flow_reset(void);
// Dismisses the recovery screen.
void recovery_flow_dismiss(void);
// One tick of the recovery flow.
void recovery_flow_tick(void);
// 1 when that retry generation may start.
int32_t recovery_flow_retry_ready(int32_t generation);
// 1 while the in-game recovery overlay covers the shell.
int32_t recovery_flow_overlay_shown(void);
void recovery_flow_draw_overlay(void);
// The string key of the current failure's title.
uint32_t recovery_flow_title(void);
}  // namespace shell
