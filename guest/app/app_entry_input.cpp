// The host's input on the entry screen: keyboard and pointer choose an entry
// action, and a press gives feedback on the board, button or recovery action
// under it.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/practice.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kActionHost = 1;
constexpr int32_t kActionQuickDemo = 3;
constexpr int32_t kActionPractice = 4;
constexpr int32_t kRecoveryRetry = 1;
constexpr int32_t kRecoveryBack = 2;
constexpr int32_t kRecoveryLeave = 32;

void recovery_press(DesignPoint point) {
    if (shell::recovery_flow_hit_action_button(point.x, point.y) != 0) {
        shell::recovery_flow_press(shell::recovery_flow_action_enabled(kRecoveryLeave) != 0 ? kRecoveryLeave
                                                                                            : kRecoveryRetry);
        return;
    }
    if (recovery_back_button_hit(point.x, point.y) != 0) shell::recovery_flow_press(kRecoveryBack);
}

// The entry step runs before the shell's input, so a press the shell will
// take (a dialog's button over the board, the top bar) is left alone here:
// its release goes to the shell, and feedback given now would never be
// answered.
void press_feedback(DesignPoint point) {
    if (shell::game_shell_takes_press(point.x, point.y) != 0) return;
    if (shell::game_shell_pointer_from_start_held() != 0) return;
    if (app::lobby == kScreenPlaying && selected_game == 1 && tic_tac_toe::phase == 1) {
        int32_t cell = ttt_board_hit_test(point.x, point.y);
        if (cell >= 0) board_games::ttt_present_set_pending(cell, app_local_sequence_tag());
    } else if (app::lobby == kScreenPlaying && selected_game == 2 && go_fish_scene_can_act != 0) {
        if (go_fish_primary_button_hit(point.x, point.y) != 0) board_games::go_fish_set_primary_pressed(1);
    } else if (app::lobby == kScreenRecovery) {
        recovery_press(point);
    }
}

}  // namespace

// Any other code (join among them) does nothing here.
void app_run_entry_action(int32_t action) {
    if (action == kActionHost) app_open_host_invite();
    if (action == kActionQuickDemo) app_start_solo_demo();
    if (action == kActionPractice) shell::practice_enter();
}

int32_t app_entry_input(void) {
    if (app_entry_keys() != 0) return 1;
    DesignPoint point = app_pointer_design(0);
    if (app_pointer_pressed()) {
        shell::entry_navigation_clear_activation();
        shell::entry_navigation_pointer_press(point.x, point.y);
        press_feedback(point);
    }
    if (!app_pointer_released()) return 0;
    int32_t action = shell::entry_navigation_activate_pressed(point.x, point.y);
    app_run_entry_action(action);
    return action != 0 ? 1 : 0;
}
