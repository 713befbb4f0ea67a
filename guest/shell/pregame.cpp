// The pregame card's state: opening, seat checks, the start guard and the
// start itself. Drawing is in pregame_draw.cpp.
#include "guest/shell/game_rules.h"
#include "guest/shell/pregame.h"

#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/guest_state.h"
#include "guest/shell/app_calls.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/page_chrome.h"

namespace shell {
namespace {

constexpr int32_t kSeats = 8;

// The room session's seat-mask bit test, kept here as an equal copy.
int32_t seat_in_mask(int32_t mask, int32_t seat) {
    return seat >= 0 && seat < kSeats && mask >= 0 && (mask >> seat) % 2 == 1 ? 1 : 0;
}

// The room's shared start check: the same answer the catalog's tile and the
// select-game command give.
int32_t seats_fit_game(int32_t game, int32_t mask, int32_t count) {
    return room_start_check(game, mask, count) == kRoomStartFits ? 1 : 0;
}

struct Rect {
    float x, y, w, h;
};

constexpr Rect kPanels[4] = {
    {40, 132, 620, 744},    // game card
    {684, 132, 1276, 550},  // how to play
    {684, 706, 812, 170},   // seats
    {1520, 706, 440, 170},  // action button
};

}  // namespace

void pregame_reset(void) {
    pregame_game_id = 0;
    pregame_help_expanded = 0;
    pregame_ready_mask = 0;
    pregame_active_mask = 0;
    pregame_connected_count = 0;
    pregame_unavailable = 0;
    pregame_loading = 0;
    pregame_start_guard = 0;
    pregame_refused_result = 0;
}

int32_t pregame_min_players(int32_t game_id) {
    return room_game_min_players(game_id);
}

int32_t pregame_max_players(int32_t game_id) {
    return room_game_max_players(game_id);
}

int32_t pregame_mask_fits(int32_t mask, int32_t count) {
    if (mask < 0 || mask > 255 || count < 0 || count > kSeats) return 0;
    int32_t seated = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) seated += seat_in_mask(mask, seat);
    return seated == count ? 1 : 0;
}

int32_t pregame_open(int32_t game_id, int32_t active_mask, int32_t connected_count) {
    pregame_game_id = game_id;
    pregame_help_expanded = 0;
    pregame_ready_mask = 0;
    pregame_loading = 0;
    pregame_start_guard = 0;
    pregame_refused_result = 0;
    pregame_active_mask = active_mask;
    pregame_connected_count = connected_count;
    pregame_unavailable = seats_fit_game(game_id, active_mask, connected_count) == 0;
    return pregame_unavailable != 0 ? 0 : 1;
}

void pregame_update_seats(int32_t active_mask, int32_t connected_count) {
    if (pregame_game_id <= 0) return;
    if (active_mask != pregame_active_mask || connected_count != pregame_connected_count) {
        pregame_start_guard = 0;
        pregame_loading = 0;
        pregame_refused_result = 0;  // the start was refused for other seats
    }
    pregame_ready_mask = 0;
    pregame_active_mask = active_mask;
    pregame_connected_count = connected_count;
    // An incomplete catalog entry never fits, so its card stays unavailable.
    pregame_unavailable = seats_fit_game(pregame_game_id, active_mask, connected_count) == 0 ? 1 : 0;
}

int32_t pregame_fits(int32_t mask, int32_t count) {
    const int32_t game = pregame_game_id;
    if (game <= 0 || pregame_unavailable != 0 || catalog_entry_complete(game) == 0) return 0;
    if (pregame_mask_fits(mask, count) == 0 ||
        pregame_mask_fits(pregame_active_mask, pregame_connected_count) == 0) {
        return 0;
    }
    if (mask != pregame_active_mask || count != pregame_connected_count) return 0;
    return seats_fit_game(game, mask, count);
}

int32_t pregame_can_start(int32_t mask, int32_t count) {
    return pregame_start_guard == 0 && pregame_loading == 0 && pregame_fits(mask, count) != 0 ? 1 : 0;
}

int32_t pregame_arm_start(int32_t mask, int32_t count) {
    if (pregame_can_start(mask, count) == 0) return 0;
    pregame_start_guard = 1;
    pregame_loading = 1;
    pregame_refused_result = 0;
    return 1;
}

void pregame_note_refused(int32_t result) {
    if (pregame_game_id <= 0 || result == 0) return;
    pregame_release_guard();
    pregame_refused_result = result;
}

void pregame_release_guard(void) {
    if (pregame_start_guard == 0) return;
    pregame_start_guard = 0;
    pregame_loading = 0;
}

void pregame_try_start(void) {
    if (pregame_game_id <= 0 || pregame_can_start(room_active_mask, room_connected_count) == 0 ||
        pregame_arm_start(room_active_mask, room_connected_count) == 0) {
        app::last_result = kResultCannotStart;
        return;
    }
    app_calls().start_game(pregame_game_id);
    // A start that failed leaves the card open and pressable again (a
    // refusal says so on the card); one that went to the recovery screen
    // keeps the guard until the pregame is next reset.
    if (app::last_result != 0 && pregame_game_id > 0 && app::lobby != kScreenRecovery) {
        pregame_release_guard();
        app::lobby = kScreenCatalog;
    }
}

int32_t pregame_toggle_help(void) {
    if (pregame_game_id <= 0 || pregame_unavailable != 0) return 0;
    pregame_help_expanded = pregame_help_expanded != 0 ? 0 : 1;
    return 1;
}

int32_t pregame_flags(void) {
    return (pregame_loading != 0 ? 1 : 0) | (pregame_unavailable != 0 ? 2 : 0) | (pregame_help_expanded != 0 ? 4 : 0) |
           (pregame_start_guard != 0 ? 8 : 0);
}

int32_t pregame_hit_back(float x, float y) {
    return ui_hit_corner_button(x, y);
}

int32_t pregame_hit_right_corner(float x, float y) {
    return game_shell_hit_menu_button(x, y);
}

int32_t pregame_hit_action_button(float x, float y) {
    const Rect &r = kPanels[3];
    return ui_point_in_rect(r.x, r.y, r.w, r.h, x, y);
}

void ui_layout_pregame_panel(int32_t slot) {
    if (slot < 1 || slot > 4) return;
    const Rect &r = kPanels[slot - 1];
    ui_set_rect(r.x, r.y, r.w, r.h);
}

// The seats panel padded by 24, 70, 24 and 20 holds eight slots 12 apart.
void ui_layout_seat_slot(int32_t n) {
    if (n < 0 || n >= kSeats) return;
    ui_set_rect(708 + 97 * static_cast<float>(n), 776, 85, 80);
}

}  // namespace shell
