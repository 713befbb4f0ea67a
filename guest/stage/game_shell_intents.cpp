// The shell's intent operations. Each checks its guard, moves the dialog
// state and raises its intent; a refused one changes nothing. No dialog
// opens over another.
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"

namespace shell {

namespace {

constexpr int32_t kRoleHost = 1;

int32_t raise(int32_t modal, int32_t intent) {
    if (modal != kShellNoModal) game_shell_focus_first();
    game_shell_state::modal = modal;
    game_shell_state::pending_intent = intent;
    return 1;
}

bool in_modal(int32_t modal) {
    return game_shell_state::modal == modal;
}

// A participant answers a rematch once, while the request is open.
bool may_answer_rematch(void) {
    return game_shell_results_showing() != 0 && game_shell_answering_rematch() != 0 &&
           game_shell_viewer_accepted() == 0 && game_shell_viewer_declined() == 0;
}

}  // namespace

int32_t game_shell_open_menu(void) {
    if (game_shell_state::active == 0 || in_modal(kShellLeaveModal)) return 0;
    return raise(kShellHelpModal, kShellOpenMenu);
}

int32_t game_shell_close_menu(void) {
    return in_modal(kShellHelpModal) ? raise(kShellNoModal, kShellCloseMenu) : 0;
}

// At the results the way out is the back-to-the-lobby dialog.
int32_t game_shell_request_leave(void) {
    if (game_shell_state::active == 0 || !in_modal(kShellNoModal)) return 0;
    if (game_shell_state::terminal_active != 0 && game_shell_state::status == kShellResults) {
        return game_shell_open_results_dialog();
    }
    return raise(kShellLeaveModal, kShellRequestLeave);
}

int32_t game_shell_cancel_leave(void) {
    return in_modal(kShellLeaveModal) ? raise(kShellNoModal, kShellCancelLeave) : 0;
}

int32_t game_shell_confirm_leave(void) {
    return in_modal(kShellLeaveModal) ? raise(kShellNoModal, kShellConfirmLeave) : 0;
}

// The recovery overlay covers any dialog: its "Leave" closes that too.
int32_t game_shell_leave_from_recovery(void) {
    if (game_shell_state::active == 0 || recovery_flow_overlay_shown() == 0) return 0;
    return raise(kShellNoModal, kShellConfirmLeave);
}

int32_t game_shell_open_results_dialog(void) {
    if (game_shell_state::terminal_active == 0 || !in_modal(kShellNoModal)) return 0;
    return raise(kShellResultsModal, kShellOpenResultsDialog);
}

// Back on the card the focus is on "Lobby" again, where the way back was
// asked from.
int32_t game_shell_stay_on_results(void) {
    if (!in_modal(kShellResultsModal)) return 0;
    game_shell_focus_last();
    return raise(kShellNoModal, kShellStayOnResults);
}

int32_t game_shell_leave_results(void) {
    return in_modal(kShellResultsModal) ? raise(kShellNoModal, kShellLeaveResults) : 0;
}

int32_t game_shell_request_rematch(void) {
    if (game_shell_results_showing() == 0 || game_shell_state::role != kRoleHost) return 0;
    game_shell_state::pending_intent = kShellRequestRematch;
    return 1;
}

int32_t game_shell_accept_rematch(void) {
    if (!may_answer_rematch()) return 0;
    game_shell_state::pending_intent = kShellAcceptRematch;
    return 1;
}

int32_t game_shell_decline_rematch(void) {
    if (!may_answer_rematch()) return 0;
    game_shell_state::pending_intent = kShellDeclineRematch;
    return 1;
}

int32_t game_shell_take_intent(void) {
    int32_t intent = game_shell_state::pending_intent;
    game_shell_state::pending_intent = kShellIntentNone;
    return intent;
}

}  // namespace shell
