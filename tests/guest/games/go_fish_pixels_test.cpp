// Go fish inside the in-game shell, with the program's real art and fonts,
// accepted by the runtime's validator and drawn by the software renderer:
// the host's turn with nothing and then everything picked, the asked card in
// flight, a banner, the bot's turn, eight players with a hand of two rows,
// the results and the waiting panel. The host's view is seat 0's words of a
// real deal (seed 1), the scene and presentation set as their loaders would;
// checked by pixel and written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/go_fish.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

using namespace board_games;

class GoFishPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(game_art_fish::sprite_ref, 0);
        game_registry_register_games();
        shell::terminal_flow_reset();
        // A room of two, go fish on the playing screen, seed 1's deal: the
        // host holds 2 2 3 7 9 10 J and is to move.
        set_connected_seats(2);
        room_active_mask = 0b11;
        entry_navigation::route = 1;
        selected_game = 2;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        ASSERT_EQ(go_fish_start(1, 0b11, 2), 1);
        take_view();
        scene(-1, -1);
        go_fish_present_phase = 1;
        go_fish_present_pending_rank = -1;
        go_fish_present_event_asker = -1;
        go_fish_present_event_rank = -1;
    }
    // Seat 0's words of the game as the host's accepted view.
    static void take_view() {
        ASSERT_EQ(go_fish_build_snapshot(0), kGoFishSnapshotWords);
        for (int32_t i = 0; i < kGoFishHostViewWords; ++i) go_fish_view_words[i] = go_fish_snapshot_words[i];
        go_fish_view_valid = 1;
    }
    // The scene as the loader leaves it: it may ask once a held rank and a
    // playing seat are picked on the host's turn.
    static void scene(int32_t rank, int32_t target) {
        go_fish_scene_viewer = 0;
        go_fish_scene_ready = 1;
        go_fish_scene_selected_rank = rank;
        go_fish_scene_selected_target = target;
        bool held = rank >= 0 && rank < 13 && go_fish_view_words[4 + rank] > 0;
        bool plays = target > 0 && target < 8 && go_fish_view_words[21 + 3 * target] == 1;
        go_fish_scene_can_act = go_fish_view_words[1] == 1 && go_fish_view_words[2] == 0 && held && plays ? 1 : 0;
    }
    // The application's frame around the game's screen.
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        gfx_frame_begin();
        shell::game_shell_sync_host_view();
        shell::game_shell_frame_begin();
        go_fish_render(main_ui_font);
        shell::game_shell_update();
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_and_save(name);
    }
    static bool close_to(Rgb8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 24 && std::abs(p.g - g) <= 24 && std::abs(p.b - b) <= 24;
    }
};

TEST_F(GoFishPixels, TheHostsTurnWithNothingPicked) {
    render("go-fish-pick");
    EXPECT_TRUE(near(pixel(476 + 68, 472 + 30), 4));            // the first card's face
    EXPECT_TRUE(near(pixel(476 + 20, 472 + 0.56f * 180), 2));   // its band, beside the fish
    EXPECT_FALSE(near(pixel(476 + 152 * 6 + 68, 472 + 30), 4));  // no seventh card
    EXPECT_TRUE(near(pixel(1600, 773), 1));                      // the ask button cannot ask yet
}

TEST_F(GoFishPixels, EverythingPickedAndTheButtonHeld) {
    app::selected_rank = 10, app::selected_target = 1;
    scene(10, 1);
    ASSERT_EQ(go_fish_scene_can_act, 1);
    go_fish_scene_primary_pressed = 1;
    render("go-fish-asking");
    EXPECT_TRUE(near(pixel(1600, 790), 5));                             // the button's gold face
    EXPECT_TRUE(near(pixel(476 + 152 * 5 + 68, 472 - 6 + 30), 4));      // the jack, risen 6
    EXPECT_TRUE(near(pixel(476 + 152 * 5 + 68, 472 - 6 - 4), 5));       // inside its gold ring
    EXPECT_TRUE(near(pixel(1588 + 20, 236 + 75), 6));                   // both steps done
    EXPECT_TRUE(near(pixel(1588 + 20, 406 + 75), 6));
}

TEST_F(GoFishPixels, TheAskedCardInFlight) {
    go_fish_present_pending_rank = 10;
    go_fish_present_pending_ticks = 4;
    go_fish_present_stage = 1;
    go_fish_present_stage_ticks = 5;
    go_fish_present_stage_duration = 10;
    go_fish_present_event_asker = 0;
    go_fish_present_event_rank = 10;
    render("go-fish-flying");
    // Half-way: x 950; the card's back is dark against the gold banner.
    Rgb8 back = pixel(950 + 50, 302 + 100);
    EXPECT_FALSE(near(back, 5));
    EXPECT_TRUE(near(pixel(760, 360), 5) || near(pixel(760, 360), 0));  // the asking banner's end
}

TEST_F(GoFishPixels, CardsPassedBanner) {
    ASSERT_EQ(go_fish_apply_ask(0, 1, 2), 0);  // the host catches a "3"
    take_view();
    scene(-1, -1);
    go_fish_present_stage = 2;
    go_fish_present_stage_ticks = 4;
    go_fish_present_stage_duration = 12;
    render("go-fish-cards-passed");
    EXPECT_TRUE(near(pixel(1230, 360), 5));  // the banner pill
}

// The host asks for a "2", which the friend lacks, and fishes a 2 from the
// pond: with the two it held, a third, which makes no book ("Lucky fish! Go
// again"); with its 7 made a 2 beforehand, the fourth, which completes one
// ("Book complete!"). Either way it keeps the turn.
TEST_F(GoFishPixels, TheLastMoveCardAfterFishingTheAskedRank) {
    for (int32_t twos : {2, 3}) {
        SCOPED_TRACE(twos);
        ASSERT_EQ(go_fish_start(1, 0b11, 2), 1);
        go_fish_rank_counts[6] -= twos - 2;
        go_fish_rank_counts[1] = twos;
        go_fish_deck_rank[go_fish_deck_cursor] = 1;
        ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);
        ASSERT_EQ(go_fish_books[0], twos - 2);
        take_view();
        scene(-1, -1);
        render(twos == 2 ? "go-fish-lucky-fish" : "go-fish-lucky-book");
        bool lucky = false, book = false;
        for (const EmittedText &t : texts()) {
            lucky = lucky || t.text == "Lucky fish! Go again";
            book = book || t.text == "Book complete!";
        }
        EXPECT_EQ(lucky, twos == 2);
        EXPECT_EQ(book, twos == 3);
    }
}

TEST_F(GoFishPixels, TheBotsTurnInPractice) {
    ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);  // a "2": the host fishes a jack, the bot's turn
    take_view();
    scene(-1, -1);
    ui_practice_mode = 1;
    render("go-fish-bots-turn");
    EXPECT_TRUE(near(pixel(1600, 773), 1));  // the button waits
}

TEST_F(GoFishPixels, EightPlayersAndTwoRowsOfCards) {
    set_connected_seats(8);
    room_active_mask = 0xff;
    ASSERT_EQ(go_fish_start(1, 0xff, 8), 1);
    take_view();
    // A hand of nine ranks, as late in a game.
    const int32_t counts[13] = {1, 2, 1, 0, 3, 1, 1, 0, 2, 1, 0, 1, 0};
    for (int32_t r = 0; r < 13; ++r) go_fish_view_words[4 + r] = counts[r];
    go_fish_view_words[2] = 0;
    scene(8, 5);
    render("go-fish-eight-players");
    EXPECT_TRUE(near(pixel(476 + 68, 668 + 30), 4));        // the second row's first card
    EXPECT_TRUE(near(pixel(476 + 152 + 68, 668 + 30), 4));  // and its second
    EXPECT_FALSE(near(pixel(476 + 304 + 68, 668 + 30), 4));  // no third
}

TEST_F(GoFishPixels, TheResults) {
    // Play the deal out: each seat asks the other for its lowest rank.
    for (int32_t ask = 0; ask < 500 && go_fish_phase == 1; ++ask) {
        int32_t seat = go_fish_current_seat, rank = 0;
        while (rank < 13 && go_fish_rank_count(seat, rank) == 0) ++rank;
        ASSERT_EQ(go_fish_apply_ask(seat, 1 - seat, rank), 0);
    }
    ASSERT_EQ(go_fish_phase, 2);
    take_view();
    scene(-1, -1);
    go_fish_present_phase = 2;
    shell::game_shell_sync_host_view();  // the end opens the results
    pass_results_hold();
    render("go-fish-results");
    bool result = false;
    for (const EmittedText &t : texts()) {
        if (t.text == "You win" || t.text == "A friend wins" || t.text == "Tie game") result = true;
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(near(pixel(1000, 400), 4));  // the shell's result card over the game

    // Under it, the screen's own results card has taken the hand's place.
    gfx_frame_construction_active = 0;
    gfx_frame_begin();
    shell::game_shell_draw_backdrop();
    go_fish_render(main_ui_font);
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("go-fish-results-card");
    EXPECT_TRUE(near(pixel(1600, 300), 4));           // the results status card
    EXPECT_FALSE(near(pixel(476 + 68, 472 + 30), 4));  // no hand
}

// Every cell the screen draws holds a drawing; the others are empty. The
// capture shows the catalog's tile beside the cells.
TEST_F(GoFishPixels, TheAtlasCells) {
    gfx_frame_construction_active = 0;
    gfx_frame_begin();
    ui_draw_styled_panel(0, 0, 2000, 900, 15, 1);
    for (int32_t cell = 0; cell < 16; ++cell) {
        float x = 40 + 240.0f * static_cast<float>(cell % 8), y = 100 + 360.0f * static_cast<float>(cell / 8);
        ui_draw_atlas_cell(talvex::fnv1a("game_art_fish"), -1, 0, cell, x, y, 220, 220, 255);
    }
    ASSERT_GT(main_art_fish::sprite_ref, 0);  // the catalog's tile, beside them to compare
    gfx_draw_sprite_rotated(main_art_fish::sprite_ref, 40, 700, 180, 180, 0, 255);
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("go-fish-atlas");
    for (int32_t cell = 0; cell < 16; ++cell) {
        int x = 40 + 240 * (cell % 8), y = 100 + 360 * (cell / 8);
        int drawn = 0;
        for (const Rgb8 &p : region(x, y, 220, 220)) drawn += near(p, 15) ? 0 : 1;
        bool used = cell == 3 || cell == 4 || cell == 5 || cell == 9 || cell == 10 || cell == 13;
        if (used) {
            EXPECT_GT(drawn, 220 * 220 / 5) << cell;
        } else {
            EXPECT_EQ(drawn, 0) << cell;
        }
    }
}

TEST_F(GoFishPixels, WaitingForAView) {
    go_fish_view_valid = 0;
    render("go-fish-waiting");
    EXPECT_FALSE(near(pixel(1000, 400), 8));  // the fish
}

}  // namespace
}  // namespace guest_test
