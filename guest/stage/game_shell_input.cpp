// The host's presses, releases and keys through the in-game shell. A press
// is held by the shell when it lands on one of its controls, or anywhere
// while a dialog is open; only a held press acts on release, over whichever
// control it ends (it need not be the one it started on). Keys are latched
// one by one: holding one acts once, and another pressed meanwhile acts in
// its turn.
#include "guest/core/host_keys.h"
#include "guest/guest_state.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kRoleHost = 1;
// The help dialog's "Got it" sits on the centre button of the dialog row.
constexpr float kCentreButtonX = 800;
constexpr float kDialogButtonW = 400;

bool recovery_overlay_shown(void) {
    return recovery_flow_overlay_shown() != 0;
}

// The overlay's "Leave" button is the right button of the dialog row.
bool on_recovery_leave(float x, float y) {
    return recovery_overlay_shown() && game_shell_hit_dialog_right(x, y) != 0;
}

bool on_results_button(float x, float y) {
    return game_shell_hit_play_again(x, y) != 0 || game_shell_hit_accept(x, y) != 0 ||
           game_shell_hit_decline(x, y) != 0 || game_shell_hit_lobby(x, y) != 0;
}

bool on_shell_control(float x, float y) {
    if (on_recovery_leave(x, y)) return true;
    if (game_shell_results_card_shown() != 0 && on_results_button(x, y)) return true;
    return game_shell_hit_menu_button(x, y) != 0 || game_shell_hit_back_button(x, y) != 0;
}

void release_in_dialog(int32_t modal, float x, float y) {
    switch (modal) {
        case kShellHelpModal:
            if (ui_hit_dialog_button(x, y, kCentreButtonX, kDialogButtonW) != 0) game_shell_close_menu();
            break;
        case kShellLeaveModal:
            if (game_shell_hit_dialog_left(x, y) != 0) {
                game_shell_cancel_leave();
            } else if (game_shell_hit_dialog_right(x, y) != 0) {
                game_shell_confirm_leave();
            }
            break;
        case kShellResultsModal:
            if (game_shell_hit_dialog_left(x, y) != 0) {
                game_shell_stay_on_results();
            } else if (game_shell_hit_dialog_right(x, y) != 0) {
                game_shell_leave_results();
            }
            break;
        default:
            break;
    }
}

// The results buttons: true when the release was theirs, even when the
// intent operation refused it ("Play again" outside its phase is not theirs
// and falls through to the top bar).
bool release_on_results(float x, float y) {
    using namespace game_shell_state;
    bool answering = game_shell_answering_rematch() != 0;
    if (role == kRoleHost && terminal_phase == kFlowSettled && game_shell_hit_play_again(x, y) != 0) {
        game_shell_request_rematch();
        return true;
    }
    if (answering && game_shell_hit_accept(x, y) != 0) {
        game_shell_accept_rematch();
        return true;
    }
    if (answering && game_shell_hit_decline(x, y) != 0) {
        game_shell_decline_rematch();
        return true;
    }
    if (game_shell_hit_lobby(x, y) != 0) {
        game_shell_open_results_dialog();
        return true;
    }
    return false;
}

void release_on_top_bar(float x, float y) {
    if (game_shell_hit_menu_button(x, y) != 0) {
        game_shell_open_menu();
    } else if (game_shell_hit_back_button(x, y) != 0) {
        game_shell_request_leave();
    }
}

}  // namespace

int32_t game_shell_takes_press(float design_x, float design_y) {
    if (game_shell_state::active == 0) return 0;
    return game_shell_state::modal != kShellNoModal || on_shell_control(design_x, design_y) ? 1 : 0;
}

int32_t game_shell_pointer_hit(float design_x, float design_y) {
    if (game_shell_state::active == 0) return 0;
    int32_t captured = game_shell_takes_press(design_x, design_y);
    game_shell_state::pointer_captured = captured;
    return captured;
}

int32_t game_shell_pointer_input(float design_x, float design_y) {
    if (game_shell_state::active == 0) return 0;
    bool captured = game_shell_state::pointer_captured != 0;
    int32_t modal = game_shell_state::modal;
    game_shell_state::pointer_captured = 0;
    if (modal != kShellNoModal) game_shell_state::pending_intent = kShellIntentNone;
    if (!captured) return game_shell_take_intent();
    // The overlay is drawn over any dialog, so only its "Leave" answers.
    if (recovery_overlay_shown()) {
        if (on_recovery_leave(design_x, design_y)) game_shell_leave_from_recovery();
        return game_shell_take_intent();
    }
    if (modal != kShellNoModal) {
        release_in_dialog(modal, design_x, design_y);
        return game_shell_take_intent();
    }
    if (game_shell_results_card_shown() != 0 && release_on_results(design_x, design_y)) {
        return game_shell_take_intent();
    }
    release_on_top_bar(design_x, design_y);
    return game_shell_take_intent();
}

// Escape answers each dialog with its way out and otherwise asks to leave;
// on the recovery overlay, whose only way out is "Leave", it leaves.
// A dialog opens with the focus on its safe choice ("Keep playing", "Stay
// here"), so no single key press loses a game; Left, Right and Tab move the
// focus and Return or Space act on it. The arrows and Tab are the shell's
// only while it has buttons for them (a dialog, or the card): in play they
// stay the game's, as do its digits and the maze's bomb. The latch is taken
// only when the shell acts, so that those still reach the game.
int32_t game_shell_keyboard_input(void) {
    using namespace host_key_bit;
    if (game_shell_state::active == 0) return 0;
    int32_t buttons[kShellButtonsMax] = {};
    bool choosing = game_shell_key_buttons(buttons) > 0;
    int32_t shell_keys = kInGame | (choosing ? kLeft | kRight | kTab : 0);
    int32_t pressed = host_keys_unlatched_down(game_shell_state::keyboard_latched) & shell_keys;
    if (pressed == 0) return 0;
    bool escape = (pressed & kEscape) != 0;
    bool moving = (pressed & (kLeft | kRight | kTab)) != 0;
    bool confirm = (pressed & (kReturn | kSpace)) != 0;
    int32_t modal = game_shell_state::modal;
    if (escape && recovery_overlay_shown()) {
        game_shell_leave_from_recovery();  // the overlay's one way out
    } else if (escape) {
        if (modal == kShellHelpModal) game_shell_close_menu();
        if (modal == kShellLeaveModal) game_shell_cancel_leave();
        if (modal == kShellResultsModal) game_shell_stay_on_results();
        if (modal == kShellNoModal) game_shell_request_leave();
    } else if (moving) {
        if ((pressed & kTab) != 0) {
            game_shell_move_focus(1, true);
        } else {
            game_shell_move_focus((pressed & kRight) != 0 ? 1 : -1, false);
        }
    } else if (confirm && choosing) {
        game_shell_activate_focused();
    } else {
        return 0;
    }
    // The keys down with it too; a pointer latched from the game's start
    // stays latched.
    game_shell_state::keyboard_latched =
        host_keys_taken_once_down() | (game_shell_state::keyboard_latched & kPointerFromStart);
    return game_shell_take_intent();
}

int32_t game_shell_captures_pointer(void) {
    return game_shell_state::modal != kShellNoModal || game_shell_state::pointer_captured != 0 ? 1 : 0;
}

}  // namespace shell
