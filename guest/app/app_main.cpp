// The main entry's body: the window request, then every reset the guest
// needs before its first tick, in a fixed order.
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/core/guest_text.h"
#include "guest/core/host_frame.h"
#include "guest/core/program_name.h"
#include "guest/core/window_request.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/net_session.h"
#include "guest/shell/session.h"
#include "guest/shell/solo_demo.h"
#include "guest/stage/game_shell.h"

namespace {

constexpr int32_t kDesignWidthPx = 2000;
constexpr int32_t kDesignHeightPx = 900;

// The presentation layers; reduced motion is read anew for each that takes it.
void reset_presentations(void) {
    board_games::ttt_present_reset();
    board_games::go_fish_present_reset();
    party_games::maze_present_reset();
    board_games::checkers_present_reset();
    board_games::naval_present_reset();
    party_games::word_present_reset(shell::game_shell_reduced_motion());
    party_games::caption_present_reset(shell::game_shell_reduced_motion());
}

void reset_shell(void) {
    shell::game_shell_reset();
    shell::game_shell_set_accessibility(0, 0);
    shell::entry_navigation_reset();
    shell::solo_demo_stop();
    practice_active = 0;
    ui_practice_mode = 0;
    shell::host_lobby_reset();
    host_invite_visible = 0;
}

void reset_app_state(void) {
    app::lobby = 0;
    app::network_port = 0;
    app::network_status = 0;
    app::game_started = 0;
    app::selected_rank = -1;
    app::selected_target = -1;
    app::seed_error = 0;
    main_recovery_pending_generation = 0;
    main_recovery_pending_game = 0;
    main_recovery_evidence_active = 0;
    app::maze_latched_input = 0;
    app::maze_last_submitted_turn = -1;
    app::rally_latched_input = 0;
    app::rally_last_submitted_turn = -1;
    ui_active_id = 0;
}

// The host's selections in the board games and the sketch pen.
void reset_host_selections(void) {
    app::checkers_selected_from = -1;
    app_clear_chess_selection();
    app::sketch_was_down = 0;
    app::sketch_last_coord = -1;
}

// A new session in which the host takes seat 0.
void open_session(void) {
    shell::net_reset_session();
    shell::session_new();
    shell::session_assign_seat(1, 1);
    shell::catalog_preview_reset();
}

}  // namespace

int32_t app_main(void) {
    request_window(kDesignWidthPx, kDesignHeightPx, kProgramNameKey);
    host_frame_read();
    reset_presentations();
    app::ticks = 0;
    reset_shell();
    reset_app_state();
    party_games::rally_scene_clear_pointers();
    party_games::rally_present_reset(shell::game_shell_reduced_motion());
    reset_host_selections();
    shell::catalog_preview_reset();
    // The main resources are loaded by the tick once the display size is known.
    main_resources_attempted = 0;
    main_ui_font = 0;
    main_catalog_font = 0;
    open_session();
    app::network_status = shell::net_host_status();
    app::network_port = shell::net_host_port();
    return 0;
}
