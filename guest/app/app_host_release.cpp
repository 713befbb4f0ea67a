// The host's pointer release, the first action that applies: the host
// lobby's invite card, the catalog and pregame card, a game's board or
// choices, or the recovery screen.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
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

// The controls of the host's screens outside a game that a release acts on,
// as the kit's active id holds the one pointer 0's press began on. A
// release acts only on the control its press began on, on the same screen
// (any tile counts as the same control: a press may slide from tile to
// tile), so a press begun elsewhere (the top bar, another screen while the
// pointer was held) and dragged over one does nothing.
enum HostControl : int32_t {
    kNoControl = 0,
    kCornerBack,
    kInviteLink,
    kInviteCardButton,  // the card's buttons 1..3 follow
    kCatalogBack = kInviteCardButton + 3,
    kCatalogTile,
    kPregameBack,
    kPregameHelp,
    kPregameAction,
};

int32_t invite_card_control(DesignPoint point) {
    if (ui_hit_corner_button(point.x, point.y) != 0) return kCornerBack;
    if (shell::host_lobby_hit_invite_link(point.x, point.y) != 0) return kInviteLink;
    int32_t button = shell::host_lobby_hit_card_buttons(point.x, point.y);
    return button >= 1 && button <= 3 ? kInviteCardButton + button - 1 : kNoControl;
}

int32_t catalog_control(DesignPoint point) {
    if (pregame_game_id > 0) {
        if (shell::pregame_hit_back(point.x, point.y) != 0) return kPregameBack;
        if (shell::pregame_hit_right_corner(point.x, point.y) != 0) return kPregameHelp;
        if (shell::pregame_hit_action_button(point.x, point.y) != 0) return kPregameAction;
        return kNoControl;
    }
    if (ui_hit_corner_button(point.x, point.y) != 0) return kCatalogBack;
    return shell::catalog_hit_tile(point.x, point.y) >= 0 ? kCatalogTile : kNoControl;
}

bool invite_card_shown(void) {
    return shell::entry_navigation_route() == kRouteHosting && app::lobby == kScreenLobby;
}

// 1 when the back button, the button that opens the join card or a button
// of the invite card ended the tick.
int32_t invite_card_release(int32_t control) {
    switch (control) {
        case kCornerBack:
        case kInviteCardButton:
            cancel_invite();
            return 1;
        case kInviteLink:
            window_request_join_card();
            return 1;
        case kInviteCardButton + 1:
            shell::host_lobby_toggle_help();
            return 1;
        case kInviteCardButton + 2:
            shell::host_lobby_retry_invite();
            return 1;
        default:
            return 0;
    }
}

// 1 when leaving practice or the room ended the tick.
int32_t catalog_release(int32_t control, DesignPoint point) {
    shell::catalog_preview_clear_pressed();
    switch (control) {
        case kPregameBack:
            app_back_to_catalog();
            return 0;
        case kPregameHelp:
            shell::pregame_toggle_help();
            return 0;
        case kPregameAction:
            shell::pregame_try_start();
            return 0;
        case kCatalogBack:
            return app_catalog_back();
        case kCatalogTile:
            app_catalog_open_slot(shell::catalog_hit_tile(point.x, point.y));
            return 0;
        default:
            return 0;
    }
}

// The control under the point on the screen shown, when it is one outside
// a game.
int32_t host_control_at(DesignPoint point) {
    if (invite_card_shown()) return invite_card_control(point);
    return app::lobby == kScreenCatalog ? catalog_control(point) : kNoControl;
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

void app_host_note_press(void) {
    if (app_pointer_pressed()) ui_active_id = host_control_at(app_pointer_design(0));
}

bool app_host_press_on_tile(void) {
    return ui_active_id == kCatalogTile;
}

int32_t app_host_release(DesignPoint point) {
    if (selected_game == kRally) party_games::rally_scene_stage(0, 0);
    int32_t pressed = ui_active_id;
    ui_active_id = kNoControl;
    int32_t control = host_control_at(point);
    if (control != pressed) control = kNoControl;
    if (invite_card_shown() && invite_card_release(control) != 0) return 1;
    if (app::lobby == kScreenCatalog) return catalog_release(control, point);
    if (app::lobby == kScreenPlaying) {
        if (!app_host_release_board(point)) app_host_release_party(point);
        return 0;
    }
    if (app::lobby == kScreenRecovery) app_host_release_recovery(point);
    return 0;
}
