// The host's pointer release, the first action that applies: the host
// lobby's invite card, the catalog and pregame card, a game's board or
// choices, or the recovery screen.
#include "guest/core/app_input.h"
#include "guest/core/app_navigation.h"
#include "guest/core/app_start.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/window_request.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/practice.h"
#include "guest/shell/pregame.h"
#include "guest/shell/session.h"

namespace {

constexpr int32_t kRally = 10;
constexpr int32_t kRouteHosting = 1;

// The back button in the left corner of the invite and of the room's
// catalog cancels the invite, as the left footer button and the keys that
// close the route do: "Invite cancelled" shows for its hold, then the room is
// torn down and the home screen shows.
void cancel_invite(void) {
    app_enter_host_retry();
}

// 1 when the back button, the button that opens the join card or a button
// of the invite card ended the tick.
int32_t invite_card_release(DesignPoint point) {
    if (ui_hit_corner_button(point.x, point.y) != 0) {
        cancel_invite();
        return 1;
    }
    if (shell::host_lobby_hit_invite_link(point.x, point.y) != 0) {
        window_request_join_card();
        return 1;
    }
    switch (shell::host_lobby_hit_card_buttons(point.x, point.y)) {
        case 1:
            cancel_invite();
            return 1;
        case 2:
            shell::host_lobby_toggle_help();
            return 1;
        case 3:
            shell::host_lobby_retry_invite();
            return 1;
        default:
            return 0;
    }
}

void pregame_release(DesignPoint point) {
    if (shell::pregame_hit_back(point.x, point.y) != 0) {
        app_back_to_catalog();
    } else if (shell::pregame_hit_right_corner(point.x, point.y) != 0) {
        shell::pregame_toggle_help();
    } else if (shell::pregame_hit_action_button(point.x, point.y) != 0) {
        shell::pregame_try_start();
    }
}

// 1 when leaving practice or the room ended the tick.
int32_t catalog_release(DesignPoint point) {
    shell::catalog_preview_clear_pressed();
    if (pregame_game_id > 0) {
        pregame_release(point);
        return 0;
    }
    if (ui_hit_corner_button(point.x, point.y) != 0 && app_catalog_back() != 0) return 1;
    int32_t tile = shell::catalog_hit_tile(point.x, point.y);
    if (tile >= 0) app_catalog_open_slot(tile);
    return 0;
}

}  // namespace

int32_t app_catalog_back(void) {
    if (practice_active != 0) {
        shell::practice_exit();
        return 1;
    }
    if (shell::entry_navigation_route() == kRouteHosting) {
        cancel_invite();
        return 1;
    }
    return 0;
}

void app_catalog_open_slot(int32_t slot) {
    int32_t game_id = shell::catalog_slot_game_id(catalog_preview_page, slot);
    if (game_id < 1) {
        app::last_result = kResultCannotStart;
    } else if (practice_active != 0) {
        app_start_game(game_id);
    } else if (shell::catalog_request_start(game_id, room_active_mask, shell::session_connected_count()) == 0) {
        app::last_result = kResultCannotStart;
    }
}

int32_t app_host_release(DesignPoint point) {
    if (selected_game == kRally) party_games::rally_scene_stage(0, 0);
    if (shell::entry_navigation_route() == kRouteHosting && app::lobby == kScreenLobby &&
        invite_card_release(point) != 0) {
        return 1;
    }
    if (app::lobby == kScreenCatalog) return catalog_release(point);
    if (app::lobby == kScreenPlaying) {
        if (!app_host_release_board(point)) app_host_release_party(point);
        return 0;
    }
    if (app::lobby == kScreenRecovery) app_host_release_recovery(point);
    return 0;
}
