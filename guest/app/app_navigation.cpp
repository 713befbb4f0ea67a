// The host's moves between the entry screen, the host lobby, the catalog and
// the quick demo.
#include "guest/app/app_navigation.h"

#include "guest/app/app_pregame.h"
#include "guest/app/app_start.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/net_session.h"
#include "guest/shell/session.h"
#include "guest/shell/session_open.h"
#include "guest/shell/solo_demo.h"
#include "guest/stage/game_shell.h"

namespace {

constexpr int32_t kHostSeat = 0;

// Every game's host-side selections, latches and presentations.
void reset_game_host_state(void) {
    app::selected_rank = -1;
    app::selected_target = -1;
    board_games::go_fish_present_reset();
    party_games::maze_present_reset();
    board_games::checkers_present_reset();
    party_games::word_present_reset(shell::game_shell_reduced_motion());
    party_games::caption_present_reset(shell::game_shell_reduced_motion());
    // Practice starts its games through here too: without this a practice
    // game after one left mid-round would show the old round, scores and word.
    party_games::sketch_present_reset(shell::game_shell_reduced_motion());
    app::checkers_selected_from = -1;
    app_clear_chess_selection();
    app::maze_latched_input = 0;
    app::maze_last_submitted_turn = -1;
    party_games::rally_release_host_controls();
    party_games::rally_present_reset(shell::game_shell_reduced_motion());
    app::sketch_was_down = 0;
    app::sketch_last_coord = -1;
}

}  // namespace

void app_clear_chess_selection(void) {
    app::chess_selected_from = -1;
    app::chess_pending_from = -1;
    app::chess_pending_to = -1;
    app::chess_pending_promotion = 0;
}

void app_return_to_lobby(void) {
    bool demo_running = shell::solo_demo_is_active() != 0;
    app::last_result = demo_running ? shell::solo_demo_end() : shell::session_seat_select_game(kHostSeat, 0);
    if (app::last_result != 0) return;
    app_reset_pregame();
    app::game_started = 0;
    shell::game_shell_reset();
    app::lobby = kScreenCatalog;
    reset_game_host_state();
    shell::catalog_preview_close();
    if (!demo_running) return;
    shell::entry_navigation_close_route();
    app::lobby = kScreenLobby;
    app::network_status = 0;
}

void app_back_to_catalog(void) {
    app_reset_pregame();
    shell::shell_close_catalog();
    app::lobby = kScreenCatalog;
    app::game_started = 0;
}

int32_t app_enter_host_retry(void) {
    int32_t result = shell::host_lobby_cancel();
    if (result != 0) {
        app::lobby = kScreenLobby;
        app::game_started = 0;
    }
    return result;
}

void app_open_host_invite(void) {
    shell::host_lobby_open_invite();
    host_invite_visible = 1;
    app::lobby = kScreenLobby;
    app::game_started = 0;
    app::network_status = shell::net_host_status();
    if (app::network_status < 0) shell::host_lobby_retry_tick();
    // Phones that kept their seats while the host was away count at once:
    // the invite never shows their seats open, and "A friend joined!" leads
    // on to the catalog as for a friend who has just joined.
    app_host_lobby_step();
}

void app_start_solo_demo(void) {
    int32_t result = shell::solo_demo_start();
    app::last_result = result;
    app::game_started = result == 0 ? 1 : 0;
    app::network_status = 0;
    host_invite_visible = 0;
    if (result != 0) {
        shell::room_session_reopen();
        shell::entry_navigation_close_route();
        app::lobby = kScreenLobby;
        return;
    }
    app::lobby = kScreenPlaying;
    shell::game_shell_reset();
}

void app_host_lobby_step(void) {
    shell::host_lobby_advance(shell::session_connected_count());
    if (shell::host_lobby_last_event() == 1) shell::catalog_preview_reset();
    if (shell::host_lobby_hold_done() != 0) app_reset_room_after_hold();
}

void app_reset_room_after_hold(void) {
    if (shell::host_lobby_hold_done() == 0) return;
    shell::entry_navigation_close_route();
    host_invite_visible = 0;
    // The phones seated in the room keep their seats: the next invite counts
    // them at once, and their pages never need to join again.
    shell::room_keep_phone_seats();
    shell::room_session_reopen();
    shell::catalog_preview_reset();
    app::lobby = kScreenLobby;
    app::game_started = 0;
    app::selected_rank = -1;
    app::selected_target = -1;
    app::network_status = shell::net_host_status();
    app::network_port = shell::net_host_port();
    // The lobby closes with the teardown: left in its cancelled phase with
    // the hold done, every later home-screen tick would tear the room down
    // again and unseat a phone that joined in the meantime.
    shell::host_lobby_reset();
}
