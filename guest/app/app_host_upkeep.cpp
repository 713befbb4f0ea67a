// The host seat's steps before its release actions: stale selections are
// dropped, the sketch pen and rally steering follow the pointers, and a
// press on a catalog tile shows.
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/core/host_frame.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/session.h"
#include "guest/stage/game_shell.h"

namespace {

constexpr int32_t kGoFish = 2;
constexpr int32_t kCheckers = 4;
constexpr int32_t kSketch = 7;
constexpr int32_t kChess = 9;
constexpr int32_t kRally = 10;
constexpr int32_t kMaxPointers = 8;

bool host_turn(int32_t game_id, int32_t phase, int32_t current_seat) {
    return selected_game == game_id && phase == 1 && current_seat == 0;
}

void go_fish_upkeep(void) {
    if (!host_turn(kGoFish, go_fish_phase, go_fish_current_seat)) {
        app::selected_rank = -1;
        app::selected_target = -1;
        return;
    }
    int32_t rank = app::selected_rank;
    if (go_fish_view_valid == 0 || rank < 0 || rank > 12 || board_games::go_fish_view_rank_count(rank) < 1) {
        app::selected_rank = -1;
    }
    int32_t target = app::selected_target;
    if (go_fish_view_valid == 0 || target < 1 || target > 7 || board_games::go_fish_view_seat_plays(target) == 0) {
        app::selected_target = -1;
    }
}

}  // namespace

void app_host_selection_upkeep(void) {
    go_fish_upkeep();
    if (app::game_started != 0 && selected_game == kGoFish) board_games::go_fish_refresh_host_view();
    if (!host_turn(kCheckers, checkers_phase, checkers_current_seat)) {
        app::checkers_selected_from = -1;
    } else if (checkers_forced_piece >= 0) {
        app::checkers_selected_from = checkers_forced_piece;
    }
    if (!host_turn(kChess, chess_phase, chess_current_seat)) app_clear_chess_selection();
}

// One point per cell the pen enters; pen 1 when a stroke starts.
void app_host_sketch_strokes(void) {
    if (selected_game != kSketch || sketch_guess_phase != 1) {
        app::sketch_was_down = 0;
        app::sketch_last_coord = -1;
        return;
    }
    if (app::lobby != kScreenPlaying || sketch_guess_artist_seat != 0 || host_frame_pointer_count() < 1) return;
    // A press is down even when released within the same tick: its point
    // starts the stroke.
    int32_t down = host_frame_pointer_down(0) != 0 || host_frame_pointer_pressed(0) != 0 ? 1 : 0;
    DesignPoint point = app_pointer_design(0);
    int32_t cell = party_games::sketch_hit_canvas(point.x, point.y);
    if (down != 0 && cell >= 0 && (cell != app::sketch_last_coord || app::sketch_was_down == 0)) {
        int32_t pen = app::sketch_was_down == 0 ? 1 : 0;
        app::last_result = shell::session_seat_sketch_point(0, cell, pen);
        app::sketch_last_coord = cell;
    }
    app::sketch_was_down = down;
    if (down == 0) app::sketch_last_coord = -1;
}

// Fingers take and slide between the controls only while the race runs; a
// finger lifted while none runs (at the finish, on the results) lets go of
// its control too, so that it is not held into the next race.
void app_host_rally_steering(void) {
    if (selected_game != kRally) return;
    bool racing = app::lobby == kScreenPlaying && rally_phase == 1;
    int32_t count = host_frame_pointer_count();
    if (count > kMaxPointers) count = kMaxPointers;
    for (int32_t slot = 0; slot < count; slot++) {
        DesignPoint point = app_pointer_design(slot);
        if (racing && host_frame_pointer_down(slot) != 0) {
            if (party_games::rally_pointer_index(slot) < 0) {
                party_games::rally_steer_pointer_capture(slot, point.x, point.y);
            } else {
                party_games::rally_pointer_steer(slot, point.x, point.y);
            }
        }
        if (host_frame_pointer_released(slot) != 0) party_games::rally_scene_release_pointer(slot);
    }
    app::rally_latched_input = party_games::rally_latch_buttons();
    party_games::rally_presentation_set_intent(0, app::rally_latched_input);
}

// Only a press that began on a tile shows on the tiles it slides over.
void app_host_catalog_press(void) {
    if (host_frame_pointer_count() < 1) return;
    if (host_frame_pointer_down(0) == 0 && host_frame_pointer_pressed(0) == 0) return;
    if (app::lobby != kScreenCatalog || pregame_game_id > 0 || !app_host_press_on_tile()) return;
    DesignPoint point = app_pointer_design(0);
    int32_t tile = shell::catalog_hit_tile(point.x, point.y);
    if (tile >= 0) shell::catalog_preview_press_slot(tile);
}

int32_t app_host_seat_input(void) {
    // The press that started the game acts in it only once let go.
    bool pointer_free = shell::game_shell_pointer_from_start_held() == 0;
    app_host_selection_upkeep();
    if (pointer_free) {
        app_host_sketch_strokes();
        app_host_rally_steering();
    }
    app_host_note_press();
    app_host_catalog_press();
    app_game_keys();
    if (!pointer_free || !app_pointer_released()) return 0;
    return app_host_release(app_pointer_design(0));
}
