// The in-game shell's share of the host's input: its keyboard shortcuts and
// pointer releases become intents acted on here.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/host_pause.h"
#include "guest/shell/session.h"
#include "guest/shell/solo_demo.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kReturnConfirmedPhase = 9;

// Asks for and confirms the return at once, so that the deselection that
// follows passes: the session takes no selection while the flow is open,
// except the one after a confirmed return.
void settle_return(void) {
    if (shell::terminal_flow_is_open() != 0 && shell::terminal_flow_phase() != kReturnConfirmedPhase) {
        shell::terminal_flow_request_return();
        shell::terminal_flow_confirm_return();
    }
}

// Leaving from the recovery overlay answers its failure, as "Leave room" on
// the recovery screen does: the next game starts without the overlay.
void leave_game(void) {
    bool from_recovery = shell::recovery_flow_overlay_shown() != 0;
    settle_return();
    app_return_to_lobby();
    if (from_recovery && app::last_result == 0) shell::recovery_flow_reset();
}

void play_again(void) {
    // Practice's next round is a new start from the catalog, not a rematch:
    // the settled result is closed first, or the start's return to the
    // catalog and its selection of the game would both be refused and leave
    // the finished board without its shell.
    if (practice_active != 0) {
        settle_return();
        app_start_game(game_id_for_catalog_index(selected_game));
        return;
    }
    if (shell::solo_demo_is_active() != 0) {
        app::last_result = shell::solo_demo_restart();
        if (app::last_result == 0) app::lobby = kScreenPlaying;
        return;
    }
    // The drawn seed spans 1..2^31-1 but a rematch request takes seeds up to
    // kHighestRematchSeed only, so it is folded into that range.
    int32_t seed = app_random_seed();
    if (seed < 1) {
        app::last_result = kResultCannotStart;
        return;
    }
    seed = 1 + (seed - 1) % shell::kHighestRematchSeed;
    app::last_result = shell::session_seat_rematch_request(kHostSeat, seed);
}

int32_t accepted_or_refused(int32_t accepted) {
    return accepted != 0 ? 0 : kResultReturnRefused;
}

// The host's return dialog, opened or left, changes the end-of-game flow
// outside any seat's command, and the phones are sent only what a newer
// session revision holds: raising it lets the end-of-tick broadcast take
// them the flow, so a phone does not keep an old question or line.
int32_t host_flow_change(int32_t accepted) {
    if (accepted != 0) session::revision += 1;
    return accepted_or_refused(accepted);
}

void confirm_return(void) {
    if (shell::terminal_flow_confirm_return() != 0) {
        app_return_to_lobby();
        return;
    }
    app::last_result = kResultReturnRefused;
}

}  // namespace

int32_t app_handle_shell_intent(int32_t intent) {
    if (intent == 0) return 0;
    // A dialog just opened or closed: the pause follows at once, so the
    // phones hear of it this tick and the way out is not refused as paused.
    shell::host_pause_follow();
    switch (intent) {
        case kIntentLeaveGame:
            leave_game();
            break;
        case kIntentPlayAgain:
            play_again();
            break;
        case kIntentAskReturn:
            app::last_result = host_flow_change(shell::terminal_flow_request_return());
            break;
        case kIntentStay:
            app::last_result = host_flow_change(shell::terminal_flow_cancel_return());
            break;
        case kIntentConfirmReturn:
            confirm_return();
            break;
        default:
            break;
    }
    return 1;
}

int32_t app_shell_input(void) {
    if (app_handle_shell_intent(shell::game_shell_keyboard_input()) == 1) {
        app_consume_held_keys();
        return 1;
    }
    // The press that started the game is no press on the shell's controls.
    if (shell::game_shell_pointer_from_start_held() != 0) return shell::game_shell_captures_pointer();
    DesignPoint point = app_pointer_design(0);
    if (app_pointer_pressed()) shell::game_shell_pointer_hit(point.x, point.y);
    if (app_pointer_released() && app_handle_shell_intent(shell::game_shell_pointer_input(point.x, point.y)) == 1) {
        return 1;
    }
    return shell::game_shell_captures_pointer();
}
