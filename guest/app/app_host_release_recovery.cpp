// The host's release on the recovery screen, and the keyboard's action on
// it: retry the start, leave to the lobby, or go back to the catalog.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kRetry = 1;
constexpr int32_t kBack = 2;
constexpr int32_t kLeave = 32;
constexpr int32_t kRecoveryStartRefused = 11;

void clear_pending_retry(void) {
    main_recovery_pending_generation = 0;
    main_recovery_pending_game = 0;
}

void leave_to_lobby(void) {
    app_return_to_lobby();
    if (app::last_result != 0) {
        shell::recovery_flow_open(kRecoveryStartRefused, 0);
        return;
    }
    shell::recovery_flow_reset();
    clear_pending_retry();
}

void action_button_release(int32_t pressed) {
    if (pressed == kRetry && shell::recovery_flow_take_pressed(kRetry) != 0) {
        // A start that found no seed left the game to start again in the
        // pending game, its selection taken back.
        if (main_recovery_pending_game == 0) main_recovery_pending_game = game_id_for_catalog_index(selected_game);
        main_recovery_pending_generation = shell::recovery_flow_retry();
    } else if (pressed == kLeave && shell::recovery_flow_take_pressed(kLeave) != 0) {
        leave_to_lobby();
    } else if (pressed != 0) {
        shell::recovery_flow_take_pressed(pressed);
    }
}

void back_button_release(void) {
    if (shell::recovery_flow_take_pressed(kBack) != 0) {
        shell::recovery_flow_dismiss();
        clear_pending_retry();
        app_back_to_catalog();
    }
}

}  // namespace

void app_host_release_recovery(DesignPoint point) {
    int32_t pressed = recovery_flow::pressed_action;
    if (shell::recovery_flow_hit_action_button(point.x, point.y) != 0) {
        action_button_release(pressed);
        return;
    }
    if (recovery_back_button_hit(point.x, point.y) != 0) {
        back_button_release();
        return;
    }
    if (pressed != 0) shell::recovery_flow_take_pressed(pressed);
}

void app_recovery_act(int32_t action) {
    if (shell::recovery_flow_press(action) == 0) return;
    if (action == kBack) {
        back_button_release();
    } else {
        action_button_release(action);
    }
}
