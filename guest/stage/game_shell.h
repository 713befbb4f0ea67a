// The in-game shell: the record game_shell_state that wraps every room game
// on the host's screen, rebuilt from the app and the end-of-game flow, and
// the step that turns the host's presses and keys into intents, small codes
// the app acts on once. The chrome is drawn by page_chrome.h, the results
// overlay by end_of_game_overlay.h.
#pragma once

#include <cstdint>

namespace shell {

// Intents raised by the shell (game_shell_state.pending_intent), taken once.
enum ShellIntent : int32_t {
    kShellIntentNone = 0,
    kShellOpenMenu = 1,
    kShellCloseMenu = 2,
    kShellRequestLeave = 3,
    kShellCancelLeave = 4,
    kShellConfirmLeave = 5,
    kShellRequestRematch = 6,
    kShellAcceptRematch = 7,
    kShellDeclineRematch = 8,
    kShellOpenResultsDialog = 9,
    kShellStayOnResults = 10,
    kShellLeaveResults = 11,
};

// Modal dialogs: how to play, leave this game, back to the lobby.
enum ShellModal : int32_t {
    kShellNoModal = 0,
    kShellHelpModal = 1,
    kShellLeaveModal = 2,
    kShellResultsModal = 3,
};

// The shell's status and connection states.
enum ShellStatus : int32_t { kShellGetReady = 0, kShellPlaying = 1, kShellResults = 2 };
enum ShellConnection : int32_t { kShellLocal = 0, kShellConnected = 1, kShellReconnecting = 2 };

// Opens the shell for a game (a game id below 1 resets it instead). Every
// value is clamped or defaulted into its range; the terminal copies are
// cleared, while the open dialog, the pending intent, the press, the key
// latch, the warning and the accessibility flags survive, so a sync every
// tick keeps an open dialog.
void game_shell_open(int32_t game_id, int32_t variant, int32_t viewer_seat, int32_t turn_seat, int32_t role,
                     int32_t connection_state, int32_t active_count, int32_t status, int32_t private_visible);
// Inactive, variant 1, game 0, seats -1, every other field 0; the
// accessibility flags are preferences and stay.
void game_shell_reset(void);

// The end-of-game copies: present stores every value, absent clears them.
void game_shell_set_terminal(int32_t present, int32_t phase, int32_t result_kind, int32_t outcome, int32_t winner,
                             int32_t participant, int32_t connected, int32_t required, int32_t requested,
                             int32_t accepted, int32_t declined, int32_t reason, int32_t round_index,
                             int32_t round_total, int32_t score, int32_t rank, int32_t waiting);
// Stores a connection state with its warning (0..180 ticks); a drop raises
// the reconnecting failure of the recovery flow once, a return clears it.
void game_shell_set_connection(int32_t state, int32_t warning_ticks);
// Counts the warning down once per tick, before the sync.
void game_shell_warning_countdown(void);
// 1 while the connection warning strip is shown.
int32_t game_shell_warning_shown(void);
// 1 while the results overlay is up: its card is shown
// (`game_shell_results_card_shown`) and the return is not yet confirmed.
int32_t game_shell_results_showing(void);
// The hold before the results card (results_hold.cpp). The step runs once
// per tick after the sync: it counts the ticks the results have been open
// and the ticks the selected game's presentation has been settled, and
// clears both away from the results.
void game_shell_results_hold_step(void);
// 1 once the card may be shown: the presentation has settled and the final
// position has been shown on its own for the hold (a short one under
// reduced motion), or an unsettled presentation has been waited for long
// enough. Until then the final position is drawn undimmed and the card's
// buttons do nothing.
int32_t game_shell_results_card_shown(void);
// The hint under a finished game's status card: "See the result card." once
// the card is shown, and nothing during the hold before it, while the final
// position stands alone and there is no card to see yet.
uint32_t game_shell_results_card_hint(void);
int32_t game_shell_is_viewer_turn(void);
int32_t game_shell_viewer_accepted(void);
int32_t game_shell_viewer_declined(void);
// 1 for a participant (role 2) while a rematch request is open (phases 2, 3).
int32_t game_shell_answering_rematch(void);
// 1 while a two-player room game is played and the other player's seat is
// held for a phone that has left: the host can only wait or go back to the
// lobby, where the seat is kept. The status card's title and hint then.
int32_t game_shell_opponent_departed(void);
uint32_t game_shell_departed_title(void);
uint32_t game_shell_departed_hint(void);

void game_shell_set_accessibility(int32_t high_contrast, int32_t reduced_motion);
// 1 while the shell asks for reduced motion.
int32_t game_shell_reduced_motion(void);
int32_t game_shell_connection_state(void);
// The layout family 1..4; 1 for a value outside that range.
int32_t game_shell_variant(void);

// The intent operations: each raises its intent and moves the dialog state
// when its guard holds, giving 1, else changes nothing and gives 0.
int32_t game_shell_open_menu(void);
int32_t game_shell_close_menu(void);
int32_t game_shell_request_leave(void);
int32_t game_shell_cancel_leave(void);
int32_t game_shell_confirm_leave(void);
int32_t game_shell_open_results_dialog(void);
int32_t game_shell_stay_on_results(void);
int32_t game_shell_leave_results(void);
int32_t game_shell_request_rematch(void);
int32_t game_shell_accept_rematch(void);
int32_t game_shell_decline_rematch(void);
// The pending intent, cleared.
int32_t game_shell_take_intent(void);
// "Leave" on the in-game recovery overlay: the leave intent, any dialog
// under the overlay closed; refused while the overlay is not shown.
int32_t game_shell_leave_from_recovery(void);

// The buttons the keyboard moves between: those of the open dialog, else
// those of the results card while it is shown and its buttons act.
enum ShellButton : int32_t {
    kShellButtonNone = 0,
    kShellButtonGotIt = 1,
    kShellButtonKeepPlaying = 2,
    kShellButtonLeave = 3,
    kShellButtonStayHere = 4,
    kShellButtonGoToLobby = 5,
    kShellButtonPlayAgain = 6,
    kShellButtonAccept = 7,
    kShellButtonDecline = 8,
    kShellButtonLobby = 9,
    kShellButtonRecoveryLeave = 10,  // the in-game recovery overlay's "Leave"
};
inline constexpr int32_t kShellButtonsMax = 3;
// The buttons the keys reach now, left to right; their count (0 none).
int32_t game_shell_key_buttons(int32_t (&buttons)[kShellButtonsMax]);
// The button with the keyboard focus (game_shell_state.key_focus, its
// place in that row, the last when past it), or kShellButtonNone.
int32_t game_shell_focused_button(void);
// A dialog opens with the focus on its first button, its safe choice; the
// card shows with it on its first ("Play again" for the host).
void game_shell_focus_first(void);
// The focus on the card's last button ("Lobby"), where the way back to the
// lobby was asked from.
void game_shell_focus_last(void);
// Moves the focus `step` buttons along the row: at the ends it stays, or
// with `wrap` it goes round to the other end.
void game_shell_move_focus(int32_t step, bool wrap);
// Acts on the focused button as a release on it does.
void game_shell_activate_focused(void);

// The intent of the shell's keys, latched so that a held key acts once; 0
// when none. Escape answers a dialog with its way out and otherwise asks
// to leave; while a dialog or the results card takes keys, Left and Right
// move the focus along its buttons (staying at the ends), Tab to the next
// (round to the first), and Return or Space act on the focused button.
int32_t game_shell_keyboard_input(void);
// 1 when a press at this design point is the shell's: the shell is shown
// and the press lands on one of its controls, or anywhere while a dialog is
// open. Such a press is never the game's, not even for press feedback.
int32_t game_shell_takes_press(float design_x, float design_y);
// A press of pointer 0 in design units: 1 when the shell takes it
// (`game_shell_takes_press`), and then holds it.
int32_t game_shell_pointer_hit(float design_x, float design_y);
// The release: the intent of the control under it when the press was held
// by the shell, else 0.
int32_t game_shell_pointer_input(float design_x, float design_y);
// 1 while the shell holds the pointer (a dialog open or a press held).
int32_t game_shell_captures_pointer(void);
// 1 while the host's pointer that was in use as the game opened is still
// down, or goes up in this tick: until then it acts on nothing in the game
// nor on the shell. Lets go of that latch once the pointer has been up for
// a whole tick.
int32_t game_shell_pointer_from_start_held(void);

// Drawing around a game's screen (page_chrome.cpp): the backdrop and column
// cards before it, the shell's layers after it.
void game_shell_frame_begin(void);
void game_shell_update(void);
// The results overlay, the shell's third layer (end_of_game_overlay.h).
void game_shell_draw_results(void);

}  // namespace shell
