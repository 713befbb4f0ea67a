// The main and tick entries: the window request, the resets in their order,
// the first host frame, and a tick's refresh and count.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using AppMain = GuestCoreTest;

TEST_F(AppMain, RequestsTheDesignWindowOnce) {
    host_req_seq = 41;
    host_req_flags = 0;
    EXPECT_EQ(guest_entry_main(), 0);
    EXPECT_EQ(host_req_seq, 42);
    EXPECT_EQ(host_req_flags, 1);
    EXPECT_EQ(host_req_window_w_px, 2000);
    EXPECT_EQ(host_req_window_h_px, 900);
}

struct ResetCase {
    const char *name;
    int32_t *cell;
    int32_t expected;
};

TEST_F(AppMain, ResetsTheApplicationState) {
    const ResetCase cases[] = {
        {"app.lobby", &app::lobby, 0},
        {"app.ticks", &app::ticks, 0},
        {"app.network_port", &app::network_port, 0},  // no room server in this process
        {"app.network_status", &app::network_status, 0},
        {"app.game_started", &app::game_started, 0},
        {"app.selected_rank", &app::selected_rank, -1},
        {"app.selected_target", &app::selected_target, -1},
        {"app.seed_error", &app::seed_error, 0},
        {"main_recovery_pending_generation", &main_recovery_pending_generation, 0},
        {"main_recovery_pending_game", &main_recovery_pending_game, 0},
        {"main_recovery_evidence_active", &main_recovery_evidence_active, 0},
        {"app.maze_latched_input", &app::maze_latched_input, 0},
        {"app.maze_last_submitted_turn", &app::maze_last_submitted_turn, -1},
        {"app.rally_latched_input", &app::rally_latched_input, 0},
        {"app.rally_last_submitted_turn", &app::rally_last_submitted_turn, -1},
        {"app.checkers_selected_from", &app::checkers_selected_from, -1},
        {"app.chess_selected_from", &app::chess_selected_from, -1},
        {"app.chess_pending_from", &app::chess_pending_from, -1},
        {"app.chess_pending_to", &app::chess_pending_to, -1},
        {"app.chess_pending_promotion", &app::chess_pending_promotion, 0},
        {"app.sketch_was_down", &app::sketch_was_down, 0},
        {"app.sketch_last_coord", &app::sketch_last_coord, -1},
        {"practice_active", &practice_active, 0},
        {"ui_practice_mode", &ui_practice_mode, 0},
        {"host_invite_visible", &host_invite_visible, 0},
        {"main_resources_attempted", &main_resources_attempted, 0},
        {"main_ui_font", &main_ui_font, 0},
        {"main_catalog_font", &main_catalog_font, 0},
        {"terminal_flow.phase", &terminal_flow::phase, 0},
        {"catalog_preview_focus_game_id", &catalog_preview_focus_game_id, 1},
        {"catalog_preview_pressed_slot", &catalog_preview_pressed_slot, -1},
        {"pregame_game_id", &pregame_game_id, 0},
        {"naval_scene_selected_cell", &naval_scene_selected_cell, -1},
    };
    for (const ResetCase &c : cases) *c.cell = 77;
    guest_entry_main();
    for (const ResetCase &c : cases) EXPECT_EQ(*c.cell, c.expected) << c.name;
}

// The resets run in their fixed order; reduced motion is asked for anew by
// each presentation that takes it, and the catalog preview is reset before
// and after the new session. The games' resets are seen through rows that
// log them, the presentations' through their state.
TEST_F(AppMain, CallsTheShellAndGameResetsInOrder) {
    race_log_clear();
    install_reset_loggers();
    game_shell_state::reduced_motion = 1;  // as asked for until the shell's accessibility is set
    game_shell_state::high_contrast = 1;
    const ResetCase presentations[] = {
        {"ttt_present_pending_cell", &ttt_present_pending_cell, -1},
        {"go_fish_present_pending_rank", &go_fish_present_pending_rank, -1},
        {"maze_present_last_revision", &maze_present_last_revision, -1},
        {"checkers_present_last_revision", &checkers_present_last_revision, -1},
        {"naval_present_pending_cell", &naval_present_pending_cell, -1},
        {"word_present_revision", &word_present_revision, -1},
        {"caption_present_last_revision", &caption_present_last_revision, -1},
        {"rally_scene_pointer_id[0]", &rally_scene_pointer_id[0], -1},
        {"rally_presentation_tick_id", &rally_presentation_tick_id, -1},
    };
    for (const ResetCase &c : presentations) *c.cell = 4;
    guest_entry_main();
    for (const ResetCase &c : presentations) EXPECT_EQ(*c.cell, c.expected) << c.name;
    // The new session resets every room game but chess and overhead rally,
    // which keep their state until a game is next selected.
    EXPECT_EQ(race_log().resets, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    race_log_clear();
    // Reduced motion as each presentation was told it: on before the shell's
    // reset (word match, caption party), off after (overhead rally).
    EXPECT_EQ(word_present_reduced_motion, 1);
    EXPECT_EQ(caption_present_reduced_motion, 1);
    EXPECT_EQ(rally_presentation_reduced_motion, 0);
    EXPECT_EQ(game_shell_state::reduced_motion, 0);
    EXPECT_EQ(game_shell_state::high_contrast, 0);
    EXPECT_EQ(game_shell_state::active, 0);
    EXPECT_EQ(game_shell_state::viewer_seat, -1);
    EXPECT_EQ(solo_demo::last_ai_revision, -1);  // the demo was stopped
    EXPECT_EQ(recovery_flow::retry_limit, 2);     // the host lobby reset the recovery flow
    EXPECT_EQ(session::session_epoch, 1);
    EXPECT_EQ(session::seats::assigned[0], 1);
    EXPECT_EQ(session::seats::client_id[0], 1);
    EXPECT_EQ(session::seats::stable_handle[0], 1);
    EXPECT_EQ(game_registry_count, 50);
    EXPECT_EQ(pack_registry_count, 5);
}

// Main refreshes the copy first: at start-up the lanes are all zero.
TEST_F(AppMain, SeesTheAllZeroFirstFrame) {
    runtime_host_frame::display::logical_width = 5;
    runtime_host_frame::pointer_count = 3;
    runtime_host_frame::pointers::is_down[0] = 1;
    guest_entry_main();
    EXPECT_EQ(runtime_host_frame::display::logical_width, 0.0f);
    EXPECT_EQ(runtime_host_frame::display::logical_height, 0.0f);
    EXPECT_EQ(runtime_host_frame::pointer_count, 0);
    EXPECT_EQ(runtime_host_frame::pointers::is_down[0], 0);
}

TEST_F(AppMain, TickRefreshesTheCopyAndCounts) {
    guest_entry_main();
    host_i32[10] = 7;
    EXPECT_EQ(guest_entry_tick(), 0);
    EXPECT_EQ(guest_entry_tick(), 0);
    EXPECT_EQ(app::ticks, 2);
    EXPECT_EQ(runtime_host_frame::tick_index, 7);
}

}  // namespace
}  // namespace guest_test
