// The host's keys, routed to the one screen shown. Outside a game the
// navigation keys (Escape to close, the arrows to move, Return and Space to
// activate) serve the home, join and invite screens, the catalog and the
// pregame card and the recovery screen; in a game the shell takes
// Escape, Return and Space first (its own step of the tick) and the game
// its digits, directions and bomb. Each side latches its keys one by one so
// that a held key acts once and a key pressed while another is held acts in
// its turn; a key that acted latches the keys down on both sides, so the
// screen it opens does not take the same press again.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/core/host_frame.h"
#include "guest/core/host_keys.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/pregame.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"

namespace {

constexpr int32_t kRouteHome = 0;
constexpr int32_t kRouteJoining = 2;
constexpr int32_t kCatalogSlots = 10;
constexpr int32_t kCatalogColumns = 5;
constexpr int32_t kTicTacToe = 1;
constexpr int32_t kMazeBombers = 3;
constexpr int32_t kMazeBombBit = 8;

// The screens drawn by the entry screens' painter (as the render entry
// chooses them): home, join, and the host lobby's invite.
bool entry_screen_shown(void) {
    // A game in play or at its results keeps its keys even while the host
    // lobby's card is presented over it: Escape there must never close the
    // route (and the room) under the game.
    if (game_shell_state::active != 0) return false;
    if (shell::host_lobby_presenting() != 0) return true;
    int32_t route = shell::entry_navigation_route();
    if (route == kRouteHome || route == kRouteJoining) return true;
    return app::lobby == kScreenLobby && shell::terminal_flow_is_open() == 0;
}

void home_keys(int32_t group) {
    int32_t action = shell::entry_navigation_answer_keys(group);
    if (action != 0 && shell::entry_navigation_activate_focused(action) != 0) app_run_entry_action(action);
}

// The arrows move the focus to the tile beside it in their direction, two
// rows of five, staying put at an edge; Escape is the way back. 1 when the
// tick ends.
int32_t catalog_keys(int32_t group) {
    int32_t focus = catalog_preview_focus_slot;
    if (focus < 0 || focus >= kCatalogSlots) focus = 0;
    if (group == shell::kKeysClose) return app_catalog_back();
    int32_t direction = shell::entry_keys_direction(group);
    if (direction != 0) {
        int32_t next = shell::grid_focus_step(focus, kCatalogColumns, kCatalogSlots, direction);
        if (next != catalog_preview_focus_slot) shell::catalog_preview_refocus_slot(next);
    } else if (group == shell::kKeysActivate) {
        app_catalog_open_slot(focus);
    }
    return 0;
}

// The card has no choices to move between: Escape, and Left as on the other
// screens without choices, go back to the catalog.
void pregame_keys(int32_t group) {
    if (group == shell::kKeysClose || group == shell::kKeysLeft) app_back_to_catalog();
    if (group == shell::kKeysActivate) shell::pregame_try_start();
}

// The recovery screen's two buttons: Left and Right go to the one on their
// side, Tab to the other, Return and Space act on the focused one as a click
// does, and Escape is "Back" when the screen offers it.
void recovery_keys(int32_t group) {
    if (group == shell::kKeysClose) {
        app_recovery_act(shell::kRecoveryActionBack);
    } else if (group == shell::kKeysLeft || group == shell::kKeysRight || group == shell::kKeysNext) {
        shell::recovery_flow_key_move(group == shell::kKeysLeft ? -1 : 1, group == shell::kKeysNext);
    } else if (group == shell::kKeysActivate) {
        app_recovery_act(shell::recovery_flow_key_focus());
    }
}

// The in-game keys share the shell's latch: a digit or the bomb acts once
// per press, and not while it is held from a press the shell or another
// screen took. The in-game keys pressed since.
int32_t in_game_keys_pressed(void) {
    return host_keys_unlatched_down(game_shell_state::keyboard_latched) & host_key_bit::kInGame;
}

void tic_tac_toe_keys(void) {
    if (tic_tac_toe::phase != 1) return;
    int32_t digit = host_keys_digit_in(in_game_keys_pressed());
    if (digit == 0) return;
    // 1 is the top left square, 9 the bottom right, on the keypad too.
    app_host_place_ttt(digit - 1);
    app_consume_held_keys();
}

// Held: the d-pad under a held pointer and a direction key walk every turn
// they are down; the bomb is asked for once per press of Space. The pad
// replaces the latch as a tap does; a key keeps a pending bomb, so that
// walking on with the bomb just asked for still drops it.
void maze_keys(void) {
    bool pointer_free = shell::game_shell_pointer_from_start_held() == 0;
    if (pointer_free && host_frame_pointer_count() >= 1 && host_frame_pointer_down(0) != 0) {
        int32_t at_pointer = app_maze_input_at_pointer();
        if (at_pointer != 0) app::maze_latched_input = at_pointer;
    }
    int32_t direction = host_keys_direction_down();
    if (direction != 0) app::maze_latched_input = (app::maze_latched_input & kMazeBombBit) + direction;
    if ((in_game_keys_pressed() & host_key_bit::kSpace) != 0) {
        app::maze_latched_input |= kMazeBombBit;
        app_consume_held_keys();
    }
}

}  // namespace

void app_consume_held_keys(void) {
    int32_t down = host_keys_taken_once_down();
    entry_navigation::keyboard_latched = down;
    game_shell_state::keyboard_latched = down | (game_shell_state::keyboard_latched & host_key_bit::kPointerFromStart);
}

int32_t app_entry_keys(void) {
    int32_t group = shell::entry_navigation_key_group();
    if (group == shell::kKeysNone) return 0;
    int32_t tick_ends = 0;
    if (entry_screen_shown()) {
        home_keys(group);
    } else if (app::lobby == kScreenCatalog && pregame_game_id > 0) {
        pregame_keys(group);
    } else if (app::lobby == kScreenCatalog) {
        tick_ends = catalog_keys(group);
    } else if (app::lobby == kScreenRecovery) {
        recovery_keys(group);
    } else {
        return 0;  // in a game: not these keys
    }
    app_consume_held_keys();
    return tick_ends;
}

void app_game_keys(void) {
    if (app::lobby != kScreenPlaying) return;
    if (selected_game == kTicTacToe) tic_tac_toe_keys();
    if (selected_game == kMazeBombers) maze_keys();
}
