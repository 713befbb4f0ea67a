// The recovery flow: the record behind the recovery screen (which failure is
// shown, how severe, which actions it offers) and a bounded retry whose
// outcome is matched to it by a generation ticket, so that a late result of
// an old attempt cannot close a newer failure. Its owners are the host lobby,
// the in-game shell and the application's game start (the main recovery).
#pragma once

#include <cstdint>

namespace shell {

// Action bits of `recovery_flow.actions`. 4, 8 and 16 are carried in the
// masks and take part in the initial focus, but no control handles them.
inline constexpr int32_t kRecoveryActionRetry = 1;
inline constexpr int32_t kRecoveryActionBack = 2;
inline constexpr int32_t kRecoveryActionLeave = 32;

// Shows a failure with its severity and actions, no retry used yet and the
// first enabled of the actions 1, 2, 8, 16, 32 focused. A negative limit
// counts as 0; failure 0 leaves the flow inactive.
void recovery_flow_open(int32_t failure_code, int32_t retry_limit);
// No failure; the retry limit back to 2.
void recovery_flow_reset(void);
// Resets an active flow: 1, else 0.
int32_t recovery_flow_dismiss(void);
// Counts the retry wait and the presentation ticks down (never below 0).
void recovery_flow_tick(void);
// 1 when the flow is active and offers the action; try again also needs a
// retry left, the wait run out and no retry pending.
int32_t recovery_flow_action_enabled(int32_t action);
// Starts a retry: its ticket (the new generation), 0 when try again is not
// enabled. The n-th retry waits min(15 n, 60) ticks.
int32_t recovery_flow_retry(void);
// 1 when the ticket is the pending retry's and its wait has run out.
int32_t recovery_flow_retry_ready(int32_t ticket);
// The pending retry's outcome: success resets the flow, a failure shows that
// failure with the retries already used still counted. 0, changing nothing,
// for a stale or foreign ticket.
int32_t recovery_flow_resolve(int32_t ticket, int32_t success, int32_t failure_code);
// 1 when try again is offered but every allowed retry was used.
int32_t recovery_flow_retries_exhausted(void);
// Focuses and latches an enabled action (1); otherwise clears the latch (0).
int32_t recovery_flow_press(int32_t action);
// Focuses an enabled action: 1, else 0.
int32_t recovery_flow_focus(int32_t action);
// 1 when the action is the latched one and still enabled; the latch is
// cleared either way.
int32_t recovery_flow_take_pressed(int32_t action);
// The table's severity and actions of a failure code.
int32_t recovery_flow_severity_for(int32_t failure_code);
int32_t recovery_flow_actions_for(int32_t failure_code);
// Failure codes that the phone's page shows too.
inline constexpr int32_t kRecoveryHostEnded = 5;
inline constexpr int32_t kRecoveryReconnecting = 7;
// String keys of a failure's texts by code (row 0's for a code outside
// 1..11), and the hint that replaces a failure's once its retries are
// finished.
struct RecoveryTexts {
    uint32_t title, detail, assurance, hint;
};
const RecoveryTexts &recovery_texts_of(int32_t failure_code);
uint32_t recovery_retries_finished_hint(void);
// String keys of the current failure's texts; the hint reads the exhausted
// hint once the retries are finished.
uint32_t recovery_flow_title(void);
uint32_t recovery_flow_detail(void);
uint32_t recovery_flow_assurance(void);
uint32_t recovery_flow_hint(void);
// 1 while the in-game overlay covers the shell: an active failure the room
// cannot continue from, with the shell's connection state 0.
int32_t recovery_flow_overlay_shown(void);
// The full recovery screen (application screen 4).
void recovery_flow_draw_actions(void);
// The in-game recovery overlay with its "Leave" button.
void recovery_flow_draw_overlay(void);
// 1 on the right action button (1024..1424, 570..690, half-open).
int32_t recovery_flow_hit_action_button(float design_x, float design_y);

// The keyboard on the recovery screen (recovery_flow_keys.cpp): the action
// the right button offers (1 try again, else 32 leave the room, else 0), the
// action the keyboard's focus is drawn on (0 for none), and a move of it
// (step -1 to "Back", 1 to the right button; wrap goes to the other one).
int32_t recovery_flow_right_action(void);
int32_t recovery_flow_key_focus(void);
void recovery_flow_key_move(int32_t step, bool wrap);
// A start succeeded: the seed error cleared, a pending retried start
// resolved as a success, else a shown failure 10 reset.
void main_recovery_clear(void);

}  // namespace shell
