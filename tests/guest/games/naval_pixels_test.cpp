// Naval grid inside the in-game shell as the render entry draws it, with the
// program's real art and fonts, accepted by the runtime's validator and drawn
// by the software renderer, in each phase of a game: waiting, a target
// picked, the host's shot in flight, a ship sunk, the bot's shot landing on
// the host's fleet, and the game won. The view is seed 1's fleet for the
// host with a game part played. Checked by pixel at cells' centres and
// written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/terminal_flow.h"
#include "naval_view_fixture.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

using namespace board_games;

class NavalPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        naval_present_reset();
        naval_scene_selected_cell = -1;
        // A room of two, naval grid on the playing screen, the host to fire.
        set_connected_seats(2);
        room_active_mask = 0b11;
        entry_navigation::route = 1;
        selected_game = 5;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        naval_phase = 1;
        naval_current_seat = 0;
        naval_winner_seat = -1;
        // Seven shots each: the host hit B3..E3's three right cells and
        // I9, the bot hit D5 and I2.
        NavalView view;
        view.seed_one_fleet();
        for (int32_t cell : {22, 23, 24, 88}) view.fired(cell, true);
        for (int32_t cell : {60, 67, 5}) view.fired(cell, false);
        for (int32_t cell : {43, 18, 0, 55, 71, 98, 9}) view.received(cell);
        view.own_remaining() = 10;
        view.enemy_remaining() = 8;
        view.last_shot(14, 1, 9, 1);
        install_naval_view(view);
        session::revision = 30;
        naval_tick();                 // the game as the presentation first sees it
        naval_scene_load_view(0, 0);  // as the last frame drew it
    }
    void TearDown() override {
        shell::game_contract_restore();
        RenderPixelsTest::TearDown();
    }
    // The game moves on by one shot, and the presentation takes it.
    static void shot(int32_t shooter, int32_t cell, int32_t outcome) {
        NavalView &v = naval_view();
        v.last_shot(v.words[52] + 1, shooter, cell, outcome);
        v.current() = 1 - shooter;
        naval_current_seat = 1 - shooter;
        naval_last_shot_sequence = v.words[52];
        session::revision += 1;
        naval_tick();
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    static Rgb8 sea_centre(int32_t cell) { return pixel(650 + 70 * (cell % 10) + 35, 154 + 70 * (cell / 10) + 35); }
    static Rgb8 own_centre(int32_t cell) { return pixel(80 + 32 * (cell % 10) + 16, 248 + 32 * (cell / 10) + 16); }
    static bool close_to(Rgb8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 24 && std::abs(p.g - g) <= 24 && std::abs(p.b - b) <= 24;
    }
    // The two shades of open sea.
    static bool water(Rgb8 p) { return close_to(p, 36, 125, 166) || close_to(p, 41, 140, 179); }
};

TEST_F(NavalPixels, WaitingForAGame) {
    naval_view().phase() = 0;
    naval_phase = 0;
    render("naval-waiting");
    EXPECT_TRUE(water(sea_centre(0)));
    EXPECT_TRUE(water(own_centre(43)));  // no fleet without a game
}

TEST_F(NavalPixels, ATargetPicked) {
    ASSERT_EQ(naval_select_cell(47), 1);  // H5
    render("naval-target-picked");
    EXPECT_TRUE(water(sea_centre(46)));
    EXPECT_FALSE(water(sea_centre(47)));  // the gold ring and the sight
    EXPECT_FALSE(water(sea_centre(22)));  // a hit
    EXPECT_FALSE(water(own_centre(44)));  // a hull: E5 of D5..G5
    EXPECT_TRUE(water(own_centre(42)));
    // Fire pressed, the shot not back yet.
    ASSERT_EQ(naval_present_submit_cell(47, 15), 1);
    render("naval-firing");
    EXPECT_FALSE(water(sea_centre(47)));
}

TEST_F(NavalPixels, TheHostsShotInFlight) {
    ASSERT_EQ(naval_select_cell(47), 1);
    naval_view().fired(47, false);
    shot(0, 47, 1);
    for (int i = 0; i < 3; ++i) naval_present_step();
    render("naval-shot-in-flight");
    EXPECT_TRUE(water(sea_centre(46)));
    // The sight half-way from the Fire control's top centre to H5.
    float x = 1760 + (650 + 70 * 7 + 6 - 1760) * 0.5f + 22, y = 698 + (154 + 70 * 4 + 6 - 698) * 0.5f + 22;
    EXPECT_FALSE(close_to(pixel(x, y), 0x1c, 0x2c, 0x42));
}

TEST_F(NavalPixels, AShipSunk) {
    naval_view().fired(21, true);
    naval_view().enemy_sunk() = 1;
    naval_view().enemy_remaining() = 7;
    shot(0, 21, 3);
    for (int i = 0; i < 14; ++i) naval_present_step();
    ASSERT_EQ(naval_present_stage, kNavalStageSunk);
    render("naval-ship-sunk");
    EXPECT_FALSE(water(sea_centre(21)));
}

TEST_F(NavalPixels, TheBotsShotLandsOnTheHostsFleet) {
    ui_practice_mode = 1;
    practice_active = 1;
    naval_view().fired(47, false);
    shot(0, 47, 1);
    naval_view().received(45);
    naval_view().own_remaining() = 9;
    shot(1, 45, 2);  // F5
    for (int i = 0; i < 200 && !(naval_present_shooter == 1 && naval_present_stage == kNavalStageHit); ++i) {
        naval_present_step();
    }
    ASSERT_EQ(naval_present_stage, kNavalStageHit);
    render("naval-bot-hits");
    EXPECT_FALSE(water(own_centre(45)));
    EXPECT_TRUE(water(sea_centre(45)));  // nothing of the bot's shot on the host's target sea
}

TEST_F(NavalPixels, TheGameWon) {
    naval_view().phase() = 2;
    naval_view().winner() = 0;
    naval_view().enemy_remaining() = 0;
    naval_phase = 2;
    naval_winner_seat = 0;
    naval_remaining[0] = 10;
    naval_remaining[1] = 0;
    shell::game_shell_sync_host_view();  // the end opens the results
    pass_results_hold();
    render("naval-game-over");
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the results card over the dimmed game
}

}  // namespace
}  // namespace guest_test
