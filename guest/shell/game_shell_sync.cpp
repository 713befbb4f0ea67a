// The host's view of the in-game shell, rebuilt from the application's
// state, the room's network status and the end-of-game flow: the host is
// seat 0 and the one who may ask for a rematch.
#include "guest/shell/game_shell_sync.h"

#include "guest/core/catalog_texts.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kRoleHost = 1;
constexpr int32_t kVariantPrivateViews = 2;
constexpr int32_t kDropWarningTicks = 60;
constexpr int32_t kScreenPlaying = 2;
constexpr int32_t kScreenResults = 3;

// Local play never reconnects; a room is connected while its server runs.
int32_t host_connection_state(void) {
    // Tested before the network status, so a demo or practice game stays local whatever that
    // status holds.
    if (solo_demo::active != 0 || practice_active != 0) return kShellLocal;
    return app::network_status > 0 ? kShellConnected : kShellReconnecting;
}

// Outcome, score and rank are those of seat 0 alone, while the masks describe the room's seats.
// The caller first makes sure the flow is open and belongs to the game on show.
void copy_terminal_flow(void) {
    game_shell_set_terminal(1, terminal_flow_phase(), terminal_flow_result_kind(),
                            terminal_flow_outcome_for_seat(kHostSeat), terminal_flow_winner_mask(),
                            terminal_flow_participant_mask(), terminal_flow_connected_mask(),
                            terminal_flow_required_mask(), terminal_flow_requested_mask(),
                            terminal_flow_accepted_mask(), terminal_flow_declined_mask(),
                            terminal_flow_interruption_reason(), terminal_flow_round_index(),
                            terminal_flow_round_total(), terminal_flow_score_of_seat(kHostSeat),
                            terminal_flow_rank_of_seat(kHostSeat), terminal_flow_waiting_mask());
}

}  // namespace

int32_t app_match_stage(void) {
    // An open flow wins over the lobby value, so the results stage is reported even while
    // app::lobby still says playing.
    if (terminal_flow_is_open() != 0 && selected_game != 0) return kShellResults;
    if (app::lobby == kScreenResults) return kShellResults;
    if (app::lobby == kScreenPlaying) return kShellPlaying;
    return kShellGetReady;
}

void game_shell_sync_host_view(void) {
    int32_t game = game_id_for_catalog_index(selected_game);
    // A selection outside 0..50 comes back from game_id_for_catalog_index as -1, and game < 1
    // sends it to the reset like no selection at all.
    if (app::game_started == 0 || selected_game == 0 || game < 1) {
        game_shell_reset();
        return;
    }
    int32_t variant = catalog_category(game);
    // Read before game_shell_open, which is handed the new state; read afterwards, it might
    // already match and the change would be missed.
    int32_t old_state = game_shell_state::connection_state;
    int32_t state = host_connection_state();
    // Runs before app_match_stage is asked, because this check can open the flow; a game that has
    // just finished then shows its results in this same pass.
    terminal_flow_check_game_end();
    game_shell_open(game, variant, kHostSeat, app_current_turn_seat(), kRoleHost, state, session_connected_count(),
                    app_match_stage(), variant == kVariantPrivateViews ? 1 : 0);
    // The open flow may belong to another game than the selected one, and its result must not be
    // shown over this game.
    if (terminal_flow_is_open() != 0 && terminal_flow_game_id() == game) copy_terminal_flow();
    // Acts only on a change of state. This function runs many times a second, and passing the 60
    // ticks each time would keep restarting the warning; a change to local or connected passes 0.
    if (state != old_state) game_shell_set_connection(state, state == kShellReconnecting ? kDropWarningTicks : 0);
}

}  // namespace shell
