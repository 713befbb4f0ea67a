// The render entry: exactly one screen chosen from the entry route, the host
// lobby and the application screen, the game screen by selected_game, the
// shell around it, and the frame it hands the runtime.
#include <gtest/gtest.h>

#include <algorithm>

#include "guest/core/guest_entries.h"
#include "guest/core/guest_text.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest_core_fixture.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

constexpr const char *kBuiltGameScreen = "a built game's screen";

class AppRender : public GuestCoreTest {
protected:
    // No chess square selected, as the main entry leaves it.
    void SetUp() override {
        GuestCoreTest::SetUp();
        app::chess_selected_from = -1;
    }
    // Renders one frame and returns its recorded calls less the shell's own
    // (the recovery flow it raises or draws over the game) and the view a
    // game's screen builds through its row of the game contract, which
    // stands in until the game's rules land: the screen's calls. The route
    // and the host lobby's hold are real state.
    std::vector<std::string> render_screen() {
        placeholder_reset();
        for (const auto &[name, value] : answers_) {
            if (name == "entry_navigation_route") {
                entry_navigation::route = value;
            } else if (name == "host_lobby_presenting") {
                host_lobby_state::phase = value != 0 ? 3 : 0;
                host_lobby_state::presentation_hold_ticks = value != 0 ? 5 : 0;
            } else {
                placeholder_set_answer(name.c_str(), value);
            }
        }
        EXPECT_EQ(guest_entry_render(), 0);
        std::vector<std::string> screen = placeholder_names();
        for (const char *shell_call :
             {"recovery_flow_open", "recovery_flow_reset", "recovery_flow_title"}) {
            std::erase(screen, shell_call);
        }
        return screen;
    }
    // The last call of the screen: the one that draws it; the shell's own
    // screens are told by their widest card. A built game's screen records
    // no call and is none of those.
    std::string screen_drawn() {
        ttt_scene_viewer_seat = -7;  // only the tic-tac-toe screen stages its viewer
        std::vector<std::string> calls = render_screen();
        if (calls.empty() && ttt_scene_viewer_seat == 0) return "ttt_render";
        if (!calls.empty()) return calls.back();
        if (drew_rect(1520, 440)) return "pregame_draw";  // its start button
        if (drew_rect(1136, 784)) return "shell_draw_home_screen";
        if (drew_rect(684, 1276)) return "shell_draw_entry_screen";
        if (drew_rect(400, 1200)) return "entry_join_screen_draw";
        if (drew_rect(480, 1040)) return "recovery_flow_draw_actions";  // the modal card
        return kBuiltGameScreen;
    }
    static bool drew_rect(float x, float w) {
        for (int32_t k = 0; k < gfx_cmd_i32[gfx_cmd::kWordRects]; ++k) {
            const float *f = gfx_cmd::rect(gfx_cmd_f32, k);
            if (f[0] == x && f[2] == w) return true;
        }
        return false;
    }
    void answer(const std::string &name, int32_t value) { answers_.emplace_back(name, value); }
    void clear_answers() { answers_.clear(); }

private:
    std::vector<std::pair<std::string, int32_t>> answers_;
};

// The screen a game's drawing call names, while it stands in; once the game
// is built, its screen as screen_drawn() tells it.
std::string game_screen(const char *drawing_call) {
    return stands_in(drawing_call) ? drawing_call : kBuiltGameScreen;
}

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
        {"hosting, entry screen with the end-of-game flow open", 0, 1, 0, 1, 0, 9, game_screen("chess_draw")},
        {"quick demo, playing tic-tac-toe", 0, 3, 2, 0, 0, 1, "ttt_render"},
        {"solo practice, results of naval grid", 0, 4, 3, 0, 0, 5, game_screen("naval_render")},
        // a family-table game draws nothing of its own (the shell's page alone);
        // any other id without a screen shows tic-tac-toe's
        {"hosting, playing a family-table game", 0, 1, 2, 0, 0, 24, kBuiltGameScreen},
        {"hosting, playing with no game", 0, 1, 2, 0, 0, 0, "ttt_render"},
    };
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(c.name);
        clear_answers();
        answer("host_lobby_presenting", c.presenting);
        answer("entry_navigation_route", c.route);
        terminal_flow::active = c.flow_open;
        terminal_flow::phase = c.flow_open;
        app::lobby = c.lobby;
        pregame_game_id = c.pregame;
        selected_game = c.game;
        EXPECT_EQ(screen_drawn(), c.drawn);
    }
}

TEST_F(AppRender, TheCatalogDrawsItsTitleStatusAndTiles) {
    answer("entry_navigation_route", 1);
    set_connected_seats(3);
    app::lobby = 1;
    practice_active = 1;
    main_catalog_font = 44;
    kit::fonts::heading = 5;
    catalog_preview_page = 0;
    render_screen();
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
    render_screen();
    EXPECT_LT(gfx_cmd_i32[gfx_cmd::kWordRects], rects_with_tiles);
}

struct GameCase {
    int32_t game;
    std::vector<std::string> calls;  // the screen's calls, in order
};

// Each game id draws its own screen, never tic-tac-toe's. While a game
// stands in, its screen's calls are recorded with the font; a built game's
// screen records none, and no other game's stand-in is called for it.
TEST_F(AppRender, EachGameHasItsScreen) {
    const GameCase cases[] = {
        {10, {"rally_scene_stage", "rally_turn_rounded", "rally_render"}},  // staging takes the turn
        {2, {"go_fish_refresh_host_view", "go_fish_render"}},
        {9, {"chess_scene_stage", "chess_draw"}},
        {6, {"word_match_sync_presentation", "word_match_scene_draw"}},
        {7, {"sketch_scene_from_present", "sketch_draw_canvas"}},
        {8, {"caption_scene_from_present", "caption_scene_draw"}},
        {3, {"maze_refresh_host_view", "maze_render"}},
        {5, {"naval_scene_load_view", "naval_render"}},
    };
    answer("entry_navigation_route", 1);
    answer("sketch_scene_from_present", 1);
    // Go fish draws once the host's view of a running game is ready.
    ASSERT_EQ(board_games::go_fish_start(1, 3, 2), 1);
    app::game_started = 1;
    answer("caption_scene_from_present", 1);
    app::lobby = 2;
    main_ui_font = 12;
    for (const GameCase &c : cases) {
        selected_game = c.game;
        ttt_scene_viewer_seat = -7;
        std::vector<std::string> calls = render_screen();
        EXPECT_EQ(calls, still_standing_in(c.calls)) << "game " << c.game;
        EXPECT_EQ(ttt_scene_viewer_seat, -7) << "game " << c.game;  // not tic-tac-toe's screen
        if (stands_in(c.calls.back())) {
            EXPECT_EQ(placeholder_args(c.calls.back()), std::vector<int32_t>{12}) << "game " << c.game;
        }
    }
    if (stands_in("naval_scene_load_view")) {
        EXPECT_EQ(placeholder_args("naval_scene_load_view"), (std::vector<int32_t>{0, 0}));
        app::lobby = 3;
        render_screen();
        EXPECT_EQ(placeholder_args("naval_scene_load_view"), (std::vector<int32_t>{0, 1}));  // results
    }
}

// Go fish, sketch guess and caption party draw only a view that is ready:
// while they stand in, the readiness check is their screen's only call.
TEST_F(AppRender, GamesWithoutAReadyViewDrawNothing) {
    answer("entry_navigation_route", 1);
    app::lobby = 2;
    const std::pair<int32_t, const char *> checks[] = {
        {2, "go_fish_refresh_host_view"}, {7, "sketch_scene_from_present"}, {8, "caption_scene_from_present"}};
    for (const auto &[game, ready_check] : checks) {
        selected_game = game;
        EXPECT_EQ(render_screen(), still_standing_in({ready_check})) << "game " << game;
    }
}

// Checkers' scene is staged from the game before its screen is drawn: the
// board, the phase as the screen counts it (1 playing, 2 won, 3 anything
// else), the seats, the forced piece, the draw counter, the host's selection
// and viewer seat 0.
TEST_F(AppRender, CheckersStagesItsSceneFromTheGame) {
    answer("entry_navigation_route", 1);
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
        EXPECT_EQ(render_screen(), std::vector<std::string>{}) << "checkers draws its own screen";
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
    answer("entry_navigation_route", 3);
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
    answer("entry_navigation_route", 3);
    app::lobby = 2;
    selected_game = 1;
    app::game_started = 1;  // the host-view sync opens the shell
    EXPECT_EQ(screen_drawn(), "ttt_render");
    EXPECT_EQ(game_shell_state::active, 1);
    EXPECT_TRUE(drew_rect(0, 2000));  // the top bar
    EXPECT_TRUE(drew_rect(1560, 400));  // the right column card
    app::game_started = 0;
    render_screen();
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
