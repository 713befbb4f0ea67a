// The keyboard's focus on the recovery screen. The screen draws at most two
// buttons: "Back" on the left and, on the right, "Try again" or else
// "Leave room". The focus is the flow's focused action; while that action
// is not offered (a retry waits, or the retries are finished) the focus
// falls on the button still there, except while a retried start runs, when
// it rests on nothing so that a second Return cannot go back by surprise.
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"

namespace shell {

namespace {

bool enabled(int32_t action) {
    return recovery_flow_action_enabled(action) != 0;
}

int32_t back_action(void) {
    return enabled(kRecoveryActionBack) ? kRecoveryActionBack : 0;
}

}  // namespace

int32_t recovery_flow_right_action(void) {
    if (enabled(kRecoveryActionRetry)) return kRecoveryActionRetry;
    if (enabled(kRecoveryActionLeave)) return kRecoveryActionLeave;
    return 0;
}

int32_t recovery_flow_key_focus(void) {
    int32_t focused = recovery_flow::focused_action;
    int32_t right = recovery_flow_right_action();
    int32_t back = back_action();
    if (focused != 0 && (focused == right || focused == back)) return focused;
    if (main_recovery_pending_generation > 0) return 0;
    return back != 0 ? back : right;
}

// Left and Right go to the button on their side; Tab goes to the other one.
void recovery_flow_key_move(int32_t step, bool wrap) {
    int32_t right = recovery_flow_right_action();
    int32_t back = back_action();
    int32_t target = 0;
    if (wrap) {
        target = recovery_flow_key_focus() == back && right != 0 ? right : back != 0 ? back : right;
    } else {
        target = step < 0 ? back : right;
    }
    if (target != 0) recovery_flow_focus(target);
}

}  // namespace shell
