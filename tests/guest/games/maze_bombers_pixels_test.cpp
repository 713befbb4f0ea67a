// Maze bombers inside the in-game shell, with the program's real art and
// fonts, accepted by the runtime's validator and drawn by the software
// renderer: waiting for a second seat, a game under way (a walk, a bomb, a
// blast through a crate), the host out, and the finished game; and every
// cell of the three atlases. Each screen is checked by pixel and written to
// <build>/screen-captures/.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <utility>
#include <vector>

#include "core/ui/render_pixels_fixture.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "maze_view_fixture.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using namespace party_games;

class MazePixels : public RenderPixelsTest {
protected:
    MazeView view;
    int32_t revision_ = 0;

    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        entry_navigation::route = 1;
        selected_game = 3;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        room_active_mask = 3;
        maze_present_reset();
    }
    void TearDown() override {
        shell::game_contract_restore();
        RenderPixelsTest::TearDown();
    }
    // The tick's refresh and apply at the next revision, then `ticks` ticks.
    void take(int32_t ticks = 0) {
        install_maze_view(view);
        ++revision_;
        session::revision = revision_;
        maze_refresh_host_view();
        maze_present_apply(revision_, maze_scene_hash(), 0);
        for (int32_t i = 0; i < ticks; ++i) maze_present_tick();
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        gfx_frame_begin();
        shell::game_shell_sync_host_view();
        shell::game_shell_frame_begin();
        maze_refresh_host_view();
        maze_render(main_ui_font);
        shell::game_shell_update();
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_and_save(name);
    }
    // The middle of arena cell (x, y).
    static Rgb8 cell_pixel(int32_t x, int32_t y, float dx = 52, float dy = 52) {
        return pixel(kMazeBoardLeft + kMazeCell * static_cast<float>(x) + dx,
                     kMazeBoardTop + kMazeCell * static_cast<float>(y) + dy);
    }
    static bool sand(Rgb8 p) { return p.r > 220 && p.g > 200 && p.b > 150; }
};

TEST_F(MazePixels, WaitingBeforeTheGameStarts) {
    install_maze_view(view);
    app::game_started = 0;
    render("maze-bombers-waiting");
    EXPECT_TRUE(sand(cell_pixel(1, 1)));   // bare floor where seat 0 would stand
    EXPECT_TRUE(sand(cell_pixel(5, 1)));   // and where seed 1 has a crate
    EXPECT_FALSE(sand(cell_pixel(2, 2)));  // a block
    bool waiting = false;
    for (const EmittedText &t : texts()) waiting = waiting || t.text == "Waiting for friends";
    EXPECT_TRUE(waiting);
}

TEST_F(MazePixels, AGameUnderWay) {
    take();
    // Seat 0 walks right with a bomb behind it; a blast runs along row 1
    // over the crate at (5, 1) and turns down column 7.
    view.put(0, 2, 1, 1, true);
    view.bomb(0) = MazeView::bomb_word(0, 1, 1, 14);
    view.crates(1) = 32;
    for (int32_t x : {4, 5, 6, 7}) view.flame(x, 1);
    view.flame(7, 2), view.flame(7, 3);
    view.put(1, 7, 4, 2, false);
    app::maze_latched_input = 10;
    take(3);
    render("maze-bombers-playing");
    EXPECT_TRUE(near(cell_pixel(5, 1, 52, 24), 3));  // the flame's coral edge over the crate
    EXPECT_FALSE(sand(cell_pixel(1, 1, 44, 60)));    // the bomb
    EXPECT_FALSE(sand(cell_pixel(5, 3, 52, 52)));    // a crate still standing
    EXPECT_TRUE(near(pixel(322, 652), 5));           // the latched right arm of the pad, in gold
}

TEST_F(MazePixels, TheHostIsOut) {
    take();
    render("maze-bombers-host-in");
    // The bomb button's red rim and the pad's cream up arrow, while the host plays.
    const Rgb8 bomb_in = pixel(1680, 700), pad_in = pixel(240, 565);
    view.put(0, 1, 1, 1, false, false);
    take(40);
    render("maze-bombers-host-out");
    bool out = false;
    for (const EmittedText &t : texts()) out = out || t.text == "You're out!";
    EXPECT_TRUE(out);
    EXPECT_TRUE(near(pixel(80, 250), 3));  // the status card in coral
    // Once out, the pad and the bomb button are faded into the panel under
    // them: no longer at full strength, as controls that do nothing.
    auto distance = [](Rgb8 a, Rgb8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    EXPECT_GT(distance(pixel(1680, 700), bomb_in), 120);
    EXPECT_GT(distance(pixel(240, 565), pad_in), 120);
}

TEST_F(MazePixels, TheFinishedGame) {
    take();
    view.put(0, 1, 1, 1, false, false);
    view.phase() = 2, view.winners() = 2;
    take(30);
    app::lobby = 3;
    render("maze-bombers-finished");
    EXPECT_FALSE(near(pixel(1760, 720), 3));  // no bomb button
}

// A character a seat, in the seat's colour: every player is drawn as the one
// of its seat, whatever seats the others hold.
TEST_F(MazePixels, EachPlayerWearsItsSeatsCharacter) {
    struct Case {
        int32_t seats;
        std::vector<int32_t> characters;
    } const cases[] = {
        {0b0011, {0, 1}},           {0b1111, {0, 1, 2, 3}},  {0b101001, {0, 3, 5}},      {0b10000011, {0, 1, 7}},
        {0b11100001, {0, 5, 6, 7}}, {0b10001100, {2, 3, 7}}, {0b11110000, {4, 5, 6, 7}},
    };
    selected_game = 3;
    for (const auto &c : cases) {
        shell::game_players_choose(c.seats);
        std::vector<int32_t> characters;
        for (int32_t player = 0; player < static_cast<int32_t>(c.characters.size()); ++player) {
            characters.push_back(maze_character_of(player));
        }
        EXPECT_EQ(characters, c.characters) << c.seats;
    }
    shell::game_players_clear();
    EXPECT_EQ(maze_character_of(2), 2);
}

// Three players in seats 0, 3 and 5 (the others left): each is drawn on the
// arena and its badge in its seat's colour, the one its page shows: seat 3
// mint, seat 5 green, and neither in the red of seat 1, whose phone left.
TEST_F(MazePixels, PlayersSeatedWithGaps) {
    take();
    for (int32_t seat = 0; seat < 8; ++seat) {
        bool taken = seat == 0 || seat == 3 || seat == 5;
        session::seats::assigned[seat] = taken ? 1 : 0;
        session::seats::connected[seat] = taken ? 1 : 0;
        session::seats::client_id[seat] = taken ? seat + 1 : 0;
        session::seats::stable_handle[seat] = taken ? seat + 1 : 0;
    }
    room_active_mask = 0b101001;
    ASSERT_EQ(shell::game_players_choose(0b101001), 0b111);
    view.words[5] = 7;
    view.put(2, 1, 5, 1);
    maze_active_count = 3;
    take(3);
    render("maze-bombers-seat-gaps");
    struct Shades {
        int32_t mint = 0, green = 0, red = 0;
    };
    auto count = [](float x, float y, float w, float h) {
        Shades s;
        for (const Rgb8 &p : region(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w),
                                    static_cast<int32_t>(h))) {
            if (p.r < 150 && p.g > 180 && p.b > 170 && p.g - p.r > 60) s.mint += 1;
            if (p.r < 110 && p.g > 150 && p.b < 150 && p.g - p.b > 40) s.green += 1;
            if (p.r > 200 && p.g < 140 && p.b < 140) s.red += 1;
        }
        return s;
    };
    // The badges of seats 3 and 5.
    const Shades seat3 = count(1772, 236, 160, 180), seat5 = count(1588, 440, 160, 180);
    EXPECT_GT(seat3.mint, 1500);
    EXPECT_LT(seat3.red, 200);  // the antenna's tip only
    EXPECT_GT(seat5.green, 1500);
    EXPECT_LT(seat5.red, 200);
    EXPECT_EQ(seat5.mint, 0);
    // On the arena, seat 5's player at 1,5 wears its seat's colour.
    int32_t body = 0;
    for (const Rgb8 &p :
         region(static_cast<int32_t>(kMazeBoardLeft + kMazeCell), static_cast<int32_t>(kMazeBoardTop + kMazeCell * 5),
                static_cast<int32_t>(kMazeCell), static_cast<int32_t>(kMazeCell))) {
        body += near(p, ui_seat_colour(5)) ? 1 : 0;
    }
    EXPECT_GT(body, 1000);
}

// Every cell the screen uses holds a drawing.
TEST_F(MazePixels, TheAtlasCells) {
    gfx_frame_construction_active = 0;
    gfx_frame_begin();
    ui_draw_styled_panel(0, 0, 2000, 900, 15, 1);
    const uint32_t world = talvex::fnv1a("game_art_maze_world_preview");
    const uint32_t players = talvex::fnv1a("game_art_maze_players_preview");
    const uint32_t controls = talvex::fnv1a("game_art_maze_controls_preview");
    const int32_t world_cells[] = {0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 19, 20};
    int32_t i = 0;
    for (int32_t cell : world_cells) {
        ui_draw_sprite_design(world, -1, 0, cell, 20 + 110.0f * static_cast<float>(i % 18), 20, 100, 100, 255, 0);
        i += 1;
    }
    for (int32_t cell = 0; cell < 96; ++cell) {
        ui_draw_sprite_design(players, -1, 0, cell, 20 + 82.0f * static_cast<float>(cell % 24),
                              150 + 90.0f * static_cast<float>(cell / 24), 80, 80, 255, 0);
    }
    for (int32_t cell = 0; cell < 7; ++cell) {
        ui_draw_sprite_design(controls, -1, 0, cell, 20 + 250.0f * static_cast<float>(cell), 520, 240, 240, 255, 0);
    }
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("maze-bombers-atlas");
    for (int32_t k = 0; k < 18; ++k) {
        int drawn = 0;
        for (const Rgb8 &p : region(20 + 110 * k, 20, 100, 100)) drawn += near(p, 15) ? 0 : 1;
        EXPECT_GT(drawn, 100 * 100 / 6) << world_cells[k];
    }
    for (int32_t cell = 0; cell < 96; ++cell) {
        int drawn = 0, body = 0;
        for (const Rgb8 &p : region(20 + 82 * (cell % 24), 150 + 90 * (cell / 24), 80, 80)) {
            drawn += near(p, 15) ? 0 : 1;
            body += near(p, ui_seat_colour(cell / 12)) ? 1 : 0;
        }
        EXPECT_GT(drawn, 80 * 80 / 6) << cell;
        // A character a row, in the colour of the seat of that number.
        EXPECT_GT(body, 80 * 80 / 16) << cell;
    }
    for (int32_t cell = 0; cell < 7; ++cell) {
        int drawn = 0;
        for (const Rgb8 &p : region(20 + 250 * cell, 520, 240, 240)) drawn += near(p, 15) ? 0 : 1;
        EXPECT_GT(drawn, 240 * 240 / 4) << cell;
    }
}

}  // namespace
}  // namespace guest_test
