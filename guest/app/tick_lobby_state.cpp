// The application screen a tick derives from the route, the room and the
// selected game: the first rule that matches.
#include "guest/app/app_start.h"
#include "guest/app/app_tick_steps.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/session.h"
#include "guest/stage/terminal_flow.h"

namespace {

constexpr int32_t kRouteHosting = 1;

// The end of the selected game as its state shows it; tic-tac-toe's rule
// stands for any other id.
bool selected_game_ended(void) {
    switch (selected_game) {
        case 2:
            return go_fish_phase == 2;
        case 3:
            return maze_phase == 2;
        case 4:
            return checkers_phase == 2 || checkers_phase == 3;
        case 5:
            return naval_phase == 2;
        case 6:
            return word_match_phase == 3;
        case 7:
            return sketch_guess_phase == 3;
        case 8:
            return caption_party_phase == 4;
        case 9:
            return chess_phase == 2 || chess_phase == 3;
        case 10:
            return rally_phase == 2;
        default:
            return tic_tac_toe::phase == 2 || tic_tac_toe::phase == 3;
    }
}

void hosting_lobby_state(void) {
    int32_t connected = shell::session_connected_count();
    if (connected < 2) {
        app::lobby = kScreenLobby;
    } else if (shell::host_lobby_ready_for_catalog(connected) != 0) {
        host_invite_visible = 0;
        app::lobby = kScreenCatalog;
    }
}

}  // namespace

// A game in play keeps its screen when a phone leaves: its seat is held
// and its card shows it offline, and the host either waits on the board or
// leaves for the lobby.
void tick_lobby_state(void) {
    bool started = app::game_started != 0;
    bool recovering = app::lobby == kScreenRecovery;
    if (shell::entry_navigation_route() == kRouteHosting && !started && !recovering) {
        hosting_lobby_state();
    } else if (!recovering && shell::terminal_flow_is_open() != 0 && selected_game != 0) {
        app::lobby = kScreenResults;
    } else if (started) {
        app::lobby = selected_game_ended() ? kScreenResults : kScreenPlaying;
    } else if (!recovering && shell::session_connected_count() < 2) {
        app::lobby = kScreenLobby;
    } else if (!recovering) {
        app::lobby = kScreenCatalog;
    }
}
