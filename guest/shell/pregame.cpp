// The pregame card's state: opening, seat checks, the start guard and the
// start itself. Drawing is in pregame_draw.cpp.
#include "guest/shell/game_rules.h"
#include "guest/shell/pregame.h"

#include "guest/core/app_start.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/guest_state.h"
#include "guest/shell/page_chrome.h"

namespace shell {
namespace {

constexpr int32_t kSeats = 8;

// The room session's seat-mask bit test, kept here as an equal copy.
int32_t seat_in_mask(int32_t mask, int32_t seat) {
    return seat >= 0 && seat < kSeats && mask >= 0 && (mask >> seat) % 2 == 1 ? 1 : 0;
}

constexpr int32_t kFirstTwoSeats = 3;  // seats 0 and 1

// The count within the game's range. The two-player games always play seats
// 0 and 1, so they need exactly those two at the table: with seat 1 kept for
// a friend who dropped out and another phone on seat 2, such a game would
// seat the absent friend and wait for them for ever.
int32_t seats_fit_game(int32_t game, int32_t mask, int32_t count) {
    if (count < pregame_min_players(game) || count > pregame_max_players(game)) return 0;
    return pregame_max_players(game) != 2 || mask == kFirstTwoSeats ? 1 : 0;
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
}

int32_t pregame_min_players(int32_t game_id) {
    return game_id >= 1 && game_id <= 10 ? 2 : 0;
}

int32_t pregame_max_players(int32_t game_id) {
    switch (game_id) {
        case 1: case 4: case 5: case 9: return 2;
        case 3: return 4;
        case 2: case 6: case 7: case 8: case 10: return 8;
        default: return 0;
    }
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
    pregame_active_mask = active_mask;
    pregame_connected_count = connected_count;
    pregame_unavailable = pregame_mask_fits(active_mask, connected_count) == 0 ||
                          catalog_entry_complete(game_id) == 0 ||
                          seats_fit_game(game_id, active_mask, connected_count) == 0;
    return pregame_unavailable != 0 ? 0 : 1;
}

void pregame_update_seats(int32_t active_mask, int32_t connected_count) {
    if (pregame_game_id <= 0) return;
    if (active_mask != pregame_active_mask || connected_count != pregame_connected_count) {
        pregame_start_guard = 0;
        pregame_loading = 0;
    }
    pregame_ready_mask = 0;
    pregame_active_mask = active_mask;
    pregame_connected_count = connected_count;
    if (pregame_mask_fits(active_mask, connected_count) == 0 ||
        seats_fit_game(pregame_game_id, active_mask, connected_count) == 0) {
        pregame_unavailable = 1;
    } else if (catalog_entry_complete(pregame_game_id) != 0) {
        // An incomplete entry keeps whatever it had: it opened unavailable.
        pregame_unavailable = 0;
    }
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
    return 1;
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
    app_start_game(pregame_game_id);
    // A start that failed without reaching the recovery screen leaves the
    // card open and pressable again; one that went to recovery keeps the
    // guard until the pregame is next reset.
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
