// The render entry: exactly one screen chosen from the entry route, the host
// lobby and the application screen, the game screen by selected_game, the
// shell around it, and the frame it hands the runtime.
#include <gtest/gtest.h>

#include <string>

#include "core/guest_core_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/guest_text.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

constexpr const char *kGameScreen = "a game's own screen";

class AppRender : public GuestCoreTest {
protected:
    // No chess square selected, as the main entry leaves it.
    void SetUp() override {
        GuestCoreTest::SetUp();
        app::chess_selected_from = -1;
    }
    // The host lobby holding its "friend joined" presentation, or not.
    static void host_lobby_presenting(bool presenting) {
        host_lobby_state::phase = presenting ? 3 : 0;
        host_lobby_state::presentation_hold_ticks = presenting ? 5 : 0;
    }
    static void render() { EXPECT_EQ(guest_entry_render(), 0); }
    // The screen a frame draws: tic-tac-toe's by the viewer it stages, the
    // shell's own screens by their widest card, else a game's own screen.
    static std::string screen_drawn() {
        ttt_scene_viewer_seat = -7;  // only the tic-tac-toe screen stages its viewer
        render();
        if (ttt_scene_viewer_seat == 0) return "ttt_render";
        if (drew_rect(1520, 440)) return "pregame_draw";  // its start button
        if (drew_rect(1136, 784)) return "shell_draw_home_screen";
        if (drew_rect(684, 1276)) return "shell_draw_entry_screen";
        if (drew_rect(400, 1200)) return "entry_join_screen_draw";
        if (drew_rect(480, 1040)) return "recovery_flow_draw_actions";  // the modal card
        return kGameScreen;
    }
    static bool drew_rect(float x, float w) {
        for (int32_t k = 0; k < gfx_cmd_i32[gfx_cmd::kWordRects]; ++k) {
            const float *f = gfx_cmd::rect(gfx_cmd_f32, k);
            if (f[0] == x && f[2] == w) return true;
        }
        return false;
    }
    // Everything the frame draws: its rectangles, sprites and texts.
    static int32_t items_drawn() {
        return gfx_cmd_i32[gfx_cmd::kWordRects] + gfx_cmd_i32[gfx_cmd::kWordInstances] +
               gfx_cmd_i32[gfx_cmd::kWordTexts];
    }
};

struct ScreenCase {
    const char *name;
    int32_t presenting, route, lobby, flow_open, pregame, game;
    std::string drawn;
};

TEST_F(AppRender, PicksOneScreenForEachRouteAndApplicationScreen) {
    const ScreenCase cases[] = {
        {"host lobby holding its presentation, even on route 0", 1, 0, 2, 0, 0, 1, "shell_draw_entry_screen"},
        {"route 0 whatever app.lobby holds", 0, 0, 2, 0, 0, 1, "shell_draw_home_screen"},
        {"route 0 in recovery", 0, 0, 4, 0, 0, 0, "shell_draw_home_screen"},
        {"route 2", 0, 2, 1, 0, 0, 0, "entry_join_screen_draw"},
        {"hosting, catalog with a pregame", 0, 1, 1, 0, 3, 0, "pregame_draw"},
        {"hosting, recovery", 0, 1, 4, 0, 0, 0, "recovery_flow_draw_actions"},
        {"hosting, entry screen", 0, 1, 0, 0, 0, 0, "shell_draw_entry_screen"},
        {"hosting, entry screen with the end-of-game flow open", 0, 1, 0, 1, 0, 9, kGameScreen},
        {"quick demo, playing tic-tac-toe", 0, 3, 2, 0, 0, 1, "ttt_render"},
        {"solo practice, results of naval grid", 0, 4, 3, 0, 0, 5, kGameScreen},
        // a family-table game draws nothing of its own (the shell's page alone);
        // any other id without a screen shows tic-tac-toe's
        {"hosting, playing a family-table game", 0, 1, 2, 0, 0, 24, kGameScreen},
        {"hosting, playing with no game", 0, 1, 2, 0, 0, 0, "ttt_render"},
    };
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(c.name);
        host_lobby_presenting(c.presenting != 0);
        entry_navigation::route = c.route;
        terminal_flow::active = c.flow_open;
        terminal_flow::phase = c.flow_open;
        app::lobby = c.lobby;
        pregame_game_id = c.pregame;
        selected_game = c.game;
        EXPECT_EQ(screen_drawn(), c.drawn);
    }
}

TEST_F(AppRender, TheCatalogDrawsItsTitleStatusAndTiles) {
    entry_navigation::route = 1;
    set_connected_seats(3);
    app::lobby = 1;
    practice_active = 1;
    main_catalog_font = 44;
    kit::fonts::heading = 5;
    catalog_preview_page = 0;
    render();
    // The title: the top bar, and in practice the back button's room before
    // the text (its shadow first).
    EXPECT_EQ(gfx_cmd_f32[gfx_cmd::record_at(gfx_cmd::kRectRecords, 0) + 2], 2000.0f);
    EXPECT_EQ(gfx_cmd_f32[gfx_cmd::record_at(gfx_cmd::kRectRecords, 0) + 3], 112.0f);
    ASSERT_GE(gfx_cmd_i32[gfx_cmd::kWordTexts], 2);
    EXPECT_EQ(gfx_cmd_i32[gfx_cmd::record_at(gfx_cmd::kTextWordRecords, 1)], 5);
    EXPECT_EQ(gfx_cmd_f32[gfx_cmd::record_at(gfx_cmd::kTextFloatRecords, 1)], 156.0f);
    // The status pill, then a tile in each of the ten slots of page 0.
    EXPECT_TRUE(drew_rect(1560.75f, 358.5f));
    const int32_t rects_with_tiles = gfx_cmd_i32[gfx_cmd::kWordRects];
    // A page without games draws no tile.
    catalog_preview_page = 1;
    render();
    EXPECT_LT(gfx_cmd_i32[gfx_cmd::kWordRects], rects_with_tiles);
}

// Each game id draws a screen of its own, never tic-tac-toe's: more than
// the frame of a shared-table game, which draws nothing of its own. Naval
// grid loads the host's view, offering a rematch on the results screen only.
TEST_F(AppRender, EachGameHasItsScreen) {
    entry_navigation::route = 1;
    app::lobby = 2;
    main_ui_font = 12;
    kit::fonts::heading = 5;  // overhead rally waits for its racers with a heading
    // Go fish draws once the host's view of a running game is ready, sketch
    // guess and caption party once their presentation has a viewer.
    ASSERT_EQ(board_games::go_fish_start(1, 3, 2), 1);
    app::game_started = 1;
    sketch_present_has_identity = 1;
    sketch_present_viewer = 0;
    caption_present_has_identity = 1;
    caption_present_viewer = 0;
    selected_game = 24;
    render();
    const int32_t without_a_screen = items_drawn();
    for (int32_t game : {10, 2, 9, 6, 7, 8, 3, 5, 4}) {
        selected_game = game;
        ttt_scene_viewer_seat = -7;
        render();
        EXPECT_GT(items_drawn(), without_a_screen) << "game " << game;
        EXPECT_EQ(ttt_scene_viewer_seat, -7) << "game " << game;  // not tic-tac-toe's screen
    }
    selected_game = 5;
    render();
    EXPECT_EQ(naval_scene_viewer, 0);
    EXPECT_EQ(naval_scene_can_rematch, 0);
    app::lobby = 3;  // the results
    render();
    EXPECT_EQ(naval_scene_can_rematch, 1);
}

// Go fish, sketch guess and caption party draw only a view that is ready:
// before their game has begun, their screen adds nothing to the frame.
TEST_F(AppRender, GamesWithoutAReadyViewDrawNothing) {
    entry_navigation::route = 1;
    app::lobby = 2;
    selected_game = 24;
    render();
    const int32_t without_a_screen = items_drawn();
    for (int32_t game : {2, 7, 8}) {
        selected_game = game;
        render();
        EXPECT_EQ(items_drawn(), without_a_screen) << "game " << game;
    }
}

// Checkers' scene is staged from the game before its screen is drawn: the
// board, the phase as the screen counts it (1 playing, 2 won, 3 anything
// else), the seats, the forced piece, the draw counter, the host's selection
// and viewer seat 0.
TEST_F(AppRender, CheckersStagesItsSceneFromTheGame) {
    entry_navigation::route = 1;
    app::lobby = 2;
    selected_game = 4;
    for (int i = 0; i < 32; ++i) checkers_board[i] = i % 5;
    checkers_current_seat = 1, checkers_winner_seat = -1, checkers_forced_piece = 7, checkers_draw_halfmoves = 9;
    app::checkers_selected_from = 13;
    app::game_started = 1;
    checkers_scene_viewer = -7;
    const int32_t phases[][2] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}, {7, 3}};
    for (const auto &[phase, shown] : phases) {
        checkers_phase = phase;
        render();
        EXPECT_EQ(checkers_scene_phase, shown) << phase;
    }
    for (int i = 0; i < 32; ++i) EXPECT_EQ(checkers_scene_board[i], i % 5) << i;
    EXPECT_EQ(checkers_scene_current, 1);
    EXPECT_EQ(checkers_scene_winner, -1);
    EXPECT_EQ(checkers_scene_forced, 7);
    EXPECT_EQ(::checkers_scene_draw, 9);
    EXPECT_EQ(checkers_scene_selected, 13);
    EXPECT_EQ(checkers_scene_viewer, 0);
    EXPECT_EQ(checkers_scene_can_rematch, 0);
    EXPECT_EQ(checkers_scene_ready, 1);
}

TEST_F(AppRender, TicTacToeStagesItsSceneFromThePresentationBoard) {
    entry_navigation::route = 3;
    app::lobby = 0;
    terminal_flow::active = 1;  // the open end-of-game flow keeps the game on screen
    terminal_flow::phase = 1;
    selected_game = 1;
    for (int i = 0; i < 9; ++i) ttt_present_board[i] = i % 3;
    tic_tac_toe::current_seat = 1, tic_tac_toe::winner_seat = 0;
    app::game_started = 1;
    const int32_t phases[][2] = {{1, 0}, {2, 1}, {3, 2}, {0, 0}};
    for (const auto &[phase, code] : phases) {
        tic_tac_toe::phase = phase;
        EXPECT_EQ(screen_drawn(), "ttt_render");
        EXPECT_EQ(ttt_scene_phase, code) << phase;
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ttt_scene_board[i], i % 3) << i;
    EXPECT_EQ(ttt_scene_current_seat, 1);
    EXPECT_EQ(ttt_scene_winner_seat, 0);
    EXPECT_EQ(ttt_scene_viewer_seat, 0);
    EXPECT_EQ(ttt_scene_waiting, 1);  // waiting on screen 0
    EXPECT_EQ(ttt_scene_ready, 1);
    EXPECT_EQ(ttt_scene_can_rematch, 0);
}

// An active shell lays its column cards under the game and its top bar over
// it; an inactive one draws neither.
TEST_F(AppRender, TheShellDrawsAroundTheGame) {
    entry_navigation::route = 3;
    app::lobby = 2;
    selected_game = 1;
    app::game_started = 1;  // the host-view sync opens the shell
    EXPECT_EQ(screen_drawn(), "ttt_render");
    EXPECT_EQ(game_shell_state::active, 1);
    EXPECT_TRUE(drew_rect(0, 2000));  // the top bar
    EXPECT_TRUE(drew_rect(1560, 400));  // the right column card
    app::game_started = 0;
    render();
    EXPECT_EQ(game_shell_state::active, 0);
    EXPECT_FALSE(drew_rect(0, 2000));
    EXPECT_FALSE(drew_rect(1560, 400));
}

// The render entry hands the runtime a complete frame, and a refreshed copy
// of the host frame is what the screen reads.
TEST_F(AppRender, TheRenderEntryClosesACompleteFrame) {
    host_f32[50] = 2000;
    EXPECT_EQ(guest_entry_render(), 0);
    EXPECT_EQ(gfx_cmd_i32[gfx_cmd::kWordMagic], gfx_cmd::kMagic);
    EXPECT_EQ(gfx_cmd_i32[gfx_cmd::kWordFlags] & gfx_cmd::kFlagComplete, gfx_cmd::kFlagComplete);
    EXPECT_EQ(gfx_frame_construction_active, 0);
    EXPECT_EQ(runtime_host_frame::display::logical_width, 2000.0f);
}

}  // namespace
}  // namespace guest_test
