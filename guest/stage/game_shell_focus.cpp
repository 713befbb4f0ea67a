// The keyboard's focus in the shell: which buttons the keys reach (those
// of the open dialog, else the results card's while its buttons act), the
// one holding the focus, and what acting on it does. The focus is kept as a
// place in that row, so it stays meaningful when the row changes under it
// (the card's "Play again" becoming "Waiting" leaves it on "Lobby").
#include <initializer_list>

#include "guest/guest_state.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kRoleHost = 1;

int32_t row(int32_t (&buttons)[kShellButtonsMax], std::initializer_list<int32_t> these) {
    int32_t n = 0;
    for (int32_t button : these) buttons[n++] = button;
    return n;
}

// The card's buttons that act, as it draws them: "Play again" for the host
// while the result is settled, "Accept" and "Decline" while a participant
// answers a rematch, and always "Lobby".
int32_t card_buttons(int32_t (&buttons)[kShellButtonsMax]) {
    using namespace game_shell_state;
    if (game_shell_results_showing() == 0) return 0;
    if (role == kRoleHost && terminal_phase == kFlowSettled) {
        return row(buttons, {kShellButtonPlayAgain, kShellButtonLobby});
    }
    if (game_shell_answering_rematch() != 0 && game_shell_viewer_accepted() == 0 &&
        game_shell_viewer_declined() == 0) {
        return row(buttons, {kShellButtonAccept, kShellButtonDecline, kShellButtonLobby});
    }
    return row(buttons, {kShellButtonLobby});
}

}  // namespace

int32_t game_shell_key_buttons(int32_t (&buttons)[kShellButtonsMax]) {
    if (game_shell_state::active == 0) return 0;
    // The recovery overlay covers the board and any dialog: its one button.
    if (recovery_flow_overlay_shown() != 0) return row(buttons, {kShellButtonRecoveryLeave});
    switch (game_shell_state::modal) {
        case kShellHelpModal:
            return row(buttons, {kShellButtonGotIt});
        case kShellLeaveModal:
            return row(buttons, {kShellButtonKeepPlaying, kShellButtonLeave});
        case kShellResultsModal:
            return row(buttons, {kShellButtonStayHere, kShellButtonGoToLobby});
        default:
            return card_buttons(buttons);
    }
}

int32_t game_shell_focused_button(void) {
    int32_t buttons[kShellButtonsMax] = {};
    int32_t n = game_shell_key_buttons(buttons);
    if (n == 0) return kShellButtonNone;
    int32_t place = game_shell_state::key_focus;
    return buttons[place < 0 ? 0 : place >= n ? n - 1 : place];
}

void game_shell_focus_first(void) {
    game_shell_state::key_focus = 0;
}

void game_shell_focus_last(void) {
    game_shell_state::key_focus = kShellButtonsMax - 1;
}

// Left and Right (step -1 or 1) stop at the ends; Tab (wrap) goes round.
void game_shell_move_focus(int32_t step, bool wrap) {
    int32_t buttons[kShellButtonsMax] = {};
    int32_t n = game_shell_key_buttons(buttons);
    if (n == 0) return;
    int32_t place = game_shell_state::key_focus;
    place = place < 0 ? 0 : place >= n ? n - 1 : place;
    place += step;
    if (wrap) {
        place = (place % n + n) % n;
    } else {
        place = place < 0 ? 0 : place >= n ? n - 1 : place;
    }
    game_shell_state::key_focus = place;
}

void game_shell_activate_focused(void) {
    switch (game_shell_focused_button()) {
        case kShellButtonGotIt:
            game_shell_close_menu();
            break;
        case kShellButtonKeepPlaying:
            game_shell_cancel_leave();
            break;
        case kShellButtonLeave:
            game_shell_confirm_leave();
            break;
        case kShellButtonStayHere:
            game_shell_stay_on_results();
            break;
        case kShellButtonGoToLobby:
            game_shell_leave_results();
            break;
        case kShellButtonPlayAgain:
            game_shell_request_rematch();
            break;
        case kShellButtonAccept:
            game_shell_accept_rematch();
            break;
        case kShellButtonDecline:
            game_shell_decline_rematch();
            break;
        case kShellButtonLobby:
            game_shell_open_results_dialog();
            break;
        case kShellButtonRecoveryLeave:
            game_shell_leave_from_recovery();
            break;
        default:
            break;
    }
}

}  // namespace shell
