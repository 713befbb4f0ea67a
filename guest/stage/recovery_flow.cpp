// The recovery flow's record: open, reset, the retry countdown, tickets and
// the press latch. Every operation that changes the flow moves its
// generation on, so a ticket handed out before stays stale for good.
#include "guest/stage/recovery_flow.h"

#include "guest/guest_state.h"

namespace shell {

namespace {

// recovery_flow_open shows a failure with its severity and allowed actions, and
// recovery_flow_retry hands out a ticket and starts a wait that recovery_flow_tick counts down.
// The caller polls recovery_flow_retry_ready with that ticket, then reports the outcome through
// recovery_flow_resolve, which ends the flow or shows the next failure. Button presses pass
// through a separate latch, set by recovery_flow_press and emptied by recovery_flow_take_pressed.
// All of it works on the one shared recovery_flow record.
constexpr int32_t kLastFailure = 11;
constexpr int32_t kDefaultRetryLimit = 2;
constexpr int32_t kPresentationTicks = 18;
constexpr int32_t kRetryWaitStep = 15;
constexpr int32_t kRetryWaitCap = 60;
// The order in which an opened failure looks for the action to focus.
constexpr int32_t kFocusOrder[] = {1, 2, 8, 16, 32};

// The actions are a sum of powers of two, one for each action on offer.
struct FailureRow {
    int32_t severity;
    int32_t actions;
};

// Rows 0..11: severity 1 passes (reconnecting), 3 means the room cannot go on.
constexpr FailureRow kFailureRows[kLastFailure + 1] = {
    {0, 0},     {2, 1 | 4}, {2, 2 | 8},  {2, 1 | 2}, {2, 1 | 2}, {3, 2 | 8},
    {2, 1 | 2}, {1, 1 | 2}, {2, 2 | 16}, {2, 2},     {2, 1 | 2}, {3, 32},
};

int32_t presentation_ticks(void) {
    return recovery_flow::reduced_motion != 0 ? 1 : kPresentationTicks;
}

// Division picks out one bit: for actions 10 (2 + 8), 10 / 8 = 1 is odd, so 8 is present, while 10
// / 4 = 2 is even, so 4 is not. The action must be a single power of two; 0 would divide by zero.
bool has_action(int32_t actions, int32_t action) {
    return (actions / action) % 2 == 1;
}

int32_t first_enabled_action(void) {
    for (int32_t action : kFocusOrder) {
        if (recovery_flow_action_enabled(action) != 0) return action;
    }
    return 0;
}

// The retry count, the ticket and the focus are left to the caller, because a failed retry comes
// through here too.
void show_failure(int32_t failure_code) {
    recovery_flow::failure = failure_code;
    recovery_flow::severity = recovery_flow_severity_for(failure_code);
    recovery_flow::actions = recovery_flow_actions_for(failure_code);
    recovery_flow::presentation_ticks = presentation_ticks();
}

}  // namespace

// An unknown code still gets severity 2, though recovery_flow_actions_for offers no action for it.
int32_t recovery_flow_severity_for(int32_t failure_code) {
    if (failure_code >= 1 && failure_code <= kLastFailure) return kFailureRows[failure_code].severity;
    return failure_code == 0 ? 0 : 2;
}

int32_t recovery_flow_actions_for(int32_t failure_code) {
    if (failure_code >= 1 && failure_code <= kLastFailure) return kFailureRows[failure_code].actions;
    return 0;
}

void recovery_flow_open(int32_t failure_code, int32_t retry_limit) {
    show_failure(failure_code);
    recovery_flow::retry_count = 0;
    recovery_flow::retry_limit = retry_limit < 0 ? 0 : retry_limit;
    recovery_flow::retry_wait_ticks = 0;
    recovery_flow::generation += 1;
    recovery_flow::pending_generation = 0;
    recovery_flow::active = failure_code != 0 ? 1 : 0;
    recovery_flow::pressed_action = 0;
    // This has to come last: whether an action is enabled depends on the active flag, the retry
    // counts, the wait and the pending ticket set above.
    recovery_flow::focused_action = first_enabled_action();
}

void recovery_flow_reset(void) {
    recovery_flow::failure = 0;
    recovery_flow::severity = 0;
    recovery_flow::actions = 0;
    recovery_flow::retry_count = 0;
    recovery_flow::retry_limit = kDefaultRetryLimit;
    recovery_flow::retry_wait_ticks = 0;
    recovery_flow::presentation_ticks = 0;
    // The generation is raised, not zeroed like the other fields, or a later ticket could equal an
    // old one.
    recovery_flow::generation += 1;
    recovery_flow::pending_generation = 0;
    recovery_flow::focused_action = 0;
    recovery_flow::pressed_action = 0;
    recovery_flow::active = 0;
}

int32_t recovery_flow_dismiss(void) {
    if (recovery_flow::active == 0) return 0;
    recovery_flow_reset();
    return 1;
}

void recovery_flow_tick(void) {
    if (recovery_flow::retry_wait_ticks > 0) recovery_flow::retry_wait_ticks -= 1;
    if (recovery_flow::presentation_ticks > 0) recovery_flow::presentation_ticks -= 1;
}

int32_t recovery_flow_action_enabled(int32_t action) {
    if (recovery_flow::active == 0 || action < 1) return 0;
    if (!has_action(recovery_flow::actions, action)) return 0;
    if (action != kRecoveryActionRetry) return 1;
    bool retry_left = recovery_flow::retry_count < recovery_flow::retry_limit;
    // A further retry is held back until the wait has run out and the last ticket has been
    // resolved.
    bool idle = recovery_flow::retry_wait_ticks < 1 && recovery_flow::pending_generation == 0;
    return retry_left && idle ? 1 : 0;
}

int32_t recovery_flow_retry(void) {
    if (recovery_flow_action_enabled(kRecoveryActionRetry) == 0) return 0;
    int32_t used = recovery_flow::retry_count;
    recovery_flow::retry_count = used + 1;
    recovery_flow::generation += 1;
    recovery_flow::pending_generation = recovery_flow::generation;
    // The waits grow as 15, 30, 45 and 60 ticks, then stay at 60.
    int32_t wait = kRetryWaitStep * (used + 1);
    recovery_flow::retry_wait_ticks = wait < kRetryWaitCap ? wait : kRetryWaitCap;
    return recovery_flow::generation;
}

// Asking does not use the ticket up; it stays ready until it is resolved or the flow is opened
// again or reset.
int32_t recovery_flow_retry_ready(int32_t ticket) {
    return recovery_flow::active != 0 && ticket > 0 && ticket == recovery_flow::pending_generation &&
                   recovery_flow::retry_wait_ticks < 1
               ? 1
               : 0;
}

int32_t recovery_flow_resolve(int32_t ticket, int32_t success, int32_t failure_code) {
    if (recovery_flow::active == 0 || ticket < 1 || ticket != recovery_flow::pending_generation) return 0;
    // Clearing the ticket makes a second resolve with it return 0.
    recovery_flow::pending_generation = 0;
    recovery_flow::generation += 1;
    recovery_flow::retry_wait_ticks = 0;
    if (success != 0) {
        recovery_flow_reset();
    } else {
        // The retries already used still count against the limit.
        show_failure(failure_code);
    }
    return 1;
}

// A limit of 0 does not count as exhausted, since no retry was ever on offer.
int32_t recovery_flow_retries_exhausted(void) {
    return recovery_flow::active != 0 && has_action(recovery_flow::actions, kRecoveryActionRetry) &&
                   recovery_flow::retry_limit > 0 && recovery_flow::retry_count >= recovery_flow::retry_limit
               ? 1
               : 0;
}

int32_t recovery_flow_focus(int32_t action) {
    if (recovery_flow_action_enabled(action) == 0) return 0;
    recovery_flow::focused_action = action;
    return 1;
}

// A press also moves the focus, and a refused one drops any press still latched.
int32_t recovery_flow_press(int32_t action) {
    if (recovery_flow_focus(action) == 0) {
        recovery_flow::pressed_action = 0;
        return 0;
    }
    recovery_flow::pressed_action = action;
    return 1;
}

int32_t recovery_flow_take_pressed(int32_t action) {
    // The action is checked again because it may have been disabled since the press. The latch is
    // emptied below even when another action is asked for, so a press counts at most once.
    bool taken = action == recovery_flow::pressed_action && recovery_flow_action_enabled(action) != 0;
    recovery_flow::pressed_action = 0;
    return taken ? 1 : 0;
}

// Of the listed failures, 5 and 11 have severity 3; they still need connection state 0 to cover
// the screen.
int32_t recovery_flow_overlay_shown(void) {
    return recovery_flow::active != 0 && recovery_flow::severity == 3 && game_shell_state::connection_state == 0 ? 1
                                                                                                                 : 0;
}

// This is the same area as the right-hand dialog button.
int32_t recovery_flow_hit_action_button(float design_x, float design_y) {
    return design_x >= 1024.0f && design_x < 1424.0f && design_y >= 570.0f && design_y < 690.0f ? 1 : 0;
}

void main_recovery_clear(void) {
    app::seed_error = 0;
    if (main_recovery_pending_generation > 0) {
        // Resolving as a success resets the flow if the ticket is still the pending one. A stale
        // ticket leaves the flow untouched, but is forgotten here all the same.
        recovery_flow_resolve(main_recovery_pending_generation, 1, 0);
        main_recovery_pending_generation = 0;
        main_recovery_pending_game = 0;
    } else if (recovery_flow::failure == 10) {
        recovery_flow_reset();
    }
}

}  // namespace shell
