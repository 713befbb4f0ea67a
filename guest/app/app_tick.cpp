// The tick entry's body: one tick of the 60 Hz loop in a fixed order. The
// host frame is read and the presentations advance first; then the recovery
// flow, the entry routes and the room server; then the session clocks, the
// application screen, the host's input, the lockstep inputs, the
// presentation feeds, the practice bot (and the feeds again after its move)
// and the snapshot broadcast. A step that ends the tick returns 0 at once;
// the in-game shell taking the host's input ends it after the snapshot
// broadcast.
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/app_tick_steps.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/host_pause.h"
#include "guest/shell/net_session.h"
#include "guest/shell/practice.h"
#include "guest/shell/session.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kRouteHosting = 1;
constexpr int32_t kHostLobbyFailedPhase = 6;

// Up to the routes: false when the tick ends.
bool run_recovery_and_entry(void) {
    shell::recovery_flow_tick();
    if (main_recovery_evidence_active == 1) return false;
    if (app::lobby == kScreenRecovery && shell::recovery_flow_retry_ready(main_recovery_pending_generation) != 0) {
        app_start_game(main_recovery_pending_game);
    }
    int32_t route_before = shell::entry_navigation_route();
    if (app_entry_input() != 0) return false;
    if (tick_route_closings(route_before)) return false;
    return !tick_local_routes();
}

// The lobby follows the room's seats while a game is in play too, so that
// when the host leaves a game a friend dropped out of, the invite screen
// already says whose seat is held for them; the game itself stays on
// screen meanwhile.
void hosting_lobby_upkeep(void) {
    if (shell::entry_navigation_route() != kRouteHosting) return;
    if (app::game_started == 0 && app::network_status < 0 && shell::host_lobby_phase() != kHostLobbyFailedPhase) {
        shell::host_lobby_retry_tick();
    }
    app_host_lobby_step();
}

// From the session clocks to the host's input: false when the tick ends.
// A dialog of the host's over the game in play (or the join card about to
// open) pauses the session first, so no clock, bot or seat's command moves
// the game meanwhile (host_pause.h). While the in-game shell holds the
// host's input (a dialog is open, or a press began on its controls) the
// tick ends without the game's input, the lockstep inputs, the presentation
// feeds and the practice bots, but the phones are still sent the room as it
// changes: a phone back while the host's dialog is open sees the others
// come back too, and every page hears of the pause.
bool run_room_and_input(void) {
    shell::host_pause_follow();
    tick_serve_route();
    if (tick_game_runs(9)) board_games::chess_push_present();
    hosting_lobby_upkeep();
    tick_session_clocks();
    tick_lobby_state();
    shell::game_shell_warning_countdown();
    shell::game_shell_sync_host_view();
    shell::game_shell_results_hold_step();
    if (app_shell_input() != 0) {
        tick_broadcast(false);
        return false;
    }
    return app_host_seat_input() == 0;
}

// The practice bot's clock. The presentations have taken the tick's state
// before it (the host's move among it); a move of the bot's is taken at
// once too, so it shows from the frame the rules take it.
void practice_bot_step(void) {
    int32_t revision = session::revision;
    shell::practice_tick();
    if (session::revision == revision) return;
    tick_feed_presentations();
    board_games::naval_tick();
}

void finish_tick(void) {
    tick_lockstep_inputs();
    if (shell::catalog_preview_take_focus_dirty() != 0) shell::net_broadcast_reset();
    tick_feed_presentations();
    board_games::naval_tick();
    if (practice_active != 0 && app::game_started != 0) practice_bot_step();
    tick_broadcast(false);
}

}  // namespace

int32_t app_tick(void) {
    host_frame_read();
    app_load_main_resources();
    app::ticks = static_cast<int32_t>(static_cast<uint32_t>(app::ticks) + 1u);
    tick_advance_presentations();
    if (!run_recovery_and_entry()) return 0;
    if (!run_room_and_input()) return 0;
    finish_tick();
    return 0;
}
