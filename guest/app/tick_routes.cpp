// The entry routes' share of a tick: closing a route, the home and join
// screens (which only serve the room and broadcast), and the hosting, quick
// demo and practice routes. The room server's events are handled once a
// tick (a bounded run of them); on the local routes (quick demo, practice)
// the room's phones are answered from the seats set aside for them.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_tick_steps.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/net_session.h"
#include "guest/shell/practice.h"
#include "guest/shell/pregame.h"
#include "guest/shell/room_session.h"
#include "guest/shell/room_waiting.h"
#include "guest/shell/session.h"
#include "guest/shell/solo_demo.h"

namespace {

constexpr int32_t kRouteHome = 0;
constexpr int32_t kRouteHosting = 1;
constexpr int32_t kRouteJoin = 2;
constexpr int32_t kRouteQuickDemo = 3;
constexpr int32_t kRoutePractice = 4;
constexpr int32_t kRetryHoldPhase = 7;

// Away from the room's screens is any route but hosting: home, the join
// help, the quick demo and solo practice.
void follow_host_presence(void) {
    shell::room_follow_host_presence(shell::entry_navigation_route() != kRouteHosting ? 1 : 0);
}

void home_route(void) {
    bool retry_hold = shell::host_lobby_phase() == kRetryHoldPhase;
    shell::net_pump_events();
    if (retry_hold) {
        shell::host_lobby_advance(shell::session_connected_count());
        if (shell::host_lobby_hold_done() != 0) app_reset_room_after_hold();
    }
    tick_broadcast(true);
}

void join_route(void) {
    if (app_pointer_released()) {
        DesignPoint point = app_pointer_design(0);
        if (ui_hit_corner_button(point.x, point.y) != 0 ||
            shell::entry_navigation_hit_close_button(point.x, point.y) != 0) {
            shell::entry_navigation_close_route();
        }
    }
    shell::net_pump_events();
    tick_broadcast(true);
}

void hosting_route(void) {
    shell::net_pump_events();
    board_games::ttt_tick();
    shell::pregame_update_seats(shell::session_connected_mask(), shell::session_connected_count());
    app::network_status = shell::net_host_status();
    shell::host_lobby_retry(app::network_status, shell::session_connected_count());
}

}  // namespace

bool tick_route_closings(int32_t route_before) {
    if (shell::entry_navigation_route() != kRouteHome) return false;
    if (route_before == kRouteHosting) app_enter_host_retry();
    if (route_before == kRouteQuickDemo && shell::solo_demo_is_active() != 0) {
        app_return_to_lobby();
        return true;
    }
    if (route_before == kRoutePractice && practice_active != 0) {
        shell::practice_exit();
        return true;
    }
    return false;
}

// Home and join end the tick here. The room's phones hear whether the host
// is away before any of their messages is answered this tick.
bool tick_local_routes(void) {
    follow_host_presence();
    int32_t route = shell::entry_navigation_route();
    if (route == kRouteHome) {
        home_route();
        return true;
    }
    if (route == kRouteJoin) {
        join_route();
        return true;
    }
    return false;
}

// Routes 1, 3 and 4; any other route value is served as hosting.
void tick_serve_route(void) {
    int32_t route = shell::entry_navigation_route();
    if (route == kRouteQuickDemo) {
        app::network_status = 0;
        shell::room_serve_while_away();
        shell::solo_demo_bot_step();
        board_games::ttt_tick();
    } else if (route == kRoutePractice) {
        app::network_status = 0;
        shell::room_serve_while_away();
        board_games::ttt_tick();
    } else {
        hosting_route();
    }
}

void tick_broadcast(bool read_status) {
    if (read_status) app::network_status = shell::net_host_status();
    follow_host_presence();
    shell::net_broadcast_snapshots();
}
