// Sketch guess inside the in-game shell, with the program's real art and
// fonts, accepted by the runtime's validator and drawn by the software
// renderer: the host drawing (and out of ink), the host watching and locked in, the word
// revealed, the host's own round after it, a round whose artist left, and
// eight players. The game's fields are written by
// hand and taken through the presentation as the tick does; each screen is
// checked by pixel and written to <build>/screen-captures/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/render_pixels_fixture.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using namespace party_games;

// A fish: its body, its tail and its eye, as (column, row, stroke start).
struct Point {
    int32_t column, row, start;
};
constexpr Point kFish[] = {
    {8, 12, 1},  {11, 9, 0}, {15, 8, 0},  {19, 10, 0}, {21, 12, 0}, {19, 14, 0}, {15, 16, 0},
    {11, 15, 0}, {8, 12, 0}, {21, 12, 1}, {26, 8, 0},  {26, 16, 0}, {21, 12, 0}, {12, 11, 1},
};
constexpr int32_t kFishPoints = 14;
constexpr float kRightColumn = 1560;

class SketchGuessPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        entry_navigation::route = 1;
        selected_game = 7;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        sketch_present_reset(1);
    }

    // A drawing round with n seats, the fish drawn by the artist.
    static void round_of(int32_t n, int32_t artist, int32_t points) {
        set_connected_seats(n);
        room_active_mask = (1 << n) - 1;
        sketch_guess_phase = 1;
        sketch_guess_seed = 794;
        sketch_guess_active_mask = (1 << n) - 1;
        sketch_guess_active_count = n;
        sketch_guess_round_index = 0;
        sketch_guess_artist_seat = artist;
        sketch_guess_group = 0;
        sketch_guess_correct_choice = 2;
        sketch_guess_remaining_seconds = 14;
        for (int32_t s = 0; s < 8; ++s) {
            sketch_guess_active[s] = s < n ? 1 : 0;
            sketch_guess_guess[s] = -1;
            sketch_guess_scores[s] = 0;
        }
        sketch_guess_guessed_mask = sketch_guess_guessed_count = 0;
        sketch_guess_correct_guessers_mask = sketch_guess_winners_mask = 0;
        sketch_guess_point_count = points;
        for (int32_t k = 0; k < 78; ++k) {
            bool used = k < points && k < kFishPoints;
            sketch_guess_point_coord[k] = used ? kFish[k].column + 32 * kFish[k].row : 0;
            sketch_guess_point_start[k] = used ? kFish[k].start : 0;
        }
    }
    static void guess(int32_t seat, int32_t choice) {
        sketch_guess_guess[seat] = choice;
        sketch_guess_guessed_mask |= 1 << seat;
        ++sketch_guess_guessed_count;
    }

    // The tick's end; then the stages played out when asked.
    void take(bool play_out) {
        ASSERT_EQ(sketch_scene_stage(0, 0), 1);
        sketch_scene_to_present();
        ++revision_;
        ASSERT_EQ(sketch_present_apply(revision_, revision_ * 7919), 1);
        for (int32_t i = 0; play_out && i < 20 && sketch_present_stage != 0 && sketch_present_stage != 8; ++i) {
            sketch_present_tick();
        }
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        gfx_frame_begin();
        shell::game_shell_sync_host_view();
        shell::game_shell_frame_begin();
        ASSERT_EQ(sketch_scene_from_present(0), 1);
        sketch_draw_canvas(main_ui_font);
        shell::game_shell_update();
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_and_save(name);
    }
    // The text was drawn, from x on (1560: in the right column).
    static bool drew(const std::string &text, float from_x = 0) {
        for (const EmittedText &t : texts()) {
            if (t.text == text && t.x >= from_x) return true;
        }
        return false;
    }
    static float centre_x(int32_t column) { return 568 + 27.0f * static_cast<float>(column) + 13.5f; }
    static float centre_y(int32_t row) { return 204 + 27.0f * static_cast<float>(row) + 13.5f; }
    // A word row's face, off its text.
    static Rgb8 row_face(int32_t n) { return pixel(1588 + 30, 236 + 102.0f * static_cast<float>(n) + 30); }

    int32_t revision_ = 0;
};

TEST_F(SketchGuessPixels, TheHostDraws) {
    round_of(2, 0, kFishPoints);
    take(true);
    render("sketch-guess-drawing");
    EXPECT_TRUE(near(pixel(centre_x(8), centre_y(12)), 0));      // a point
    EXPECT_TRUE(near(pixel(centre_x(13), centre_y(8) + 8), 0));  // on the body's top, between points
    EXPECT_TRUE(near(pixel(centre_x(15), centre_y(12)), 4));     // inside the body: the pad
    EXPECT_TRUE(near(pixel(centre_x(16), centre_y(20)), 4));     // no segment across a stroke start
    EXPECT_TRUE(near(pixel(700, 172), 5));                       // the "Draw a" pill
    EXPECT_TRUE(near(pixel(1116, 172), 8));                      // the ink meter right of it
    // The artist cannot guess: the panel says who draws, and its word stays
    // lit among the others.
    EXPECT_TRUE(near(row_face(2), ui_button_face_colour(0)));
    EXPECT_TRUE(near(row_face(1), ui_button_face_colour(5)));
    EXPECT_TRUE(drew("You're drawing", kRightColumn));
    EXPECT_FALSE(drew("Guess it!"));
}

// The round's 78 points are down (the fish, then a line along the bottom
// row): the strip says the picture is done.
TEST_F(SketchGuessPixels, TheHostRunsOutOfInk) {
    round_of(2, 0, 78);
    for (int32_t k = kFishPoints; k < 78; ++k) {
        sketch_guess_point_coord[k] = (k - kFishPoints) % 32 + 32 * (k < kFishPoints + 32 ? 22 : 23);
        sketch_guess_point_start[k] = k == kFishPoints || k == kFishPoints + 32 ? 1 : 0;
    }
    take(true);
    render("sketch-guess-out-of-ink");
    EXPECT_TRUE(near(pixel(568 + 26, 172), 3));  // the badge's coral dot
    EXPECT_TRUE(near(pixel(1300, 150), 0));      // the badge across the grid's width
    // The word the host was drawing is still in view on the right.
    EXPECT_TRUE(near(row_face(2), ui_button_face_colour(0)));
    EXPECT_TRUE(drew("You're drawing", kRightColumn));
}

// The host's own round revealed: through the reveal's stages and once they
// are over, the right column is the artist's, not a guesser's, and its word
// is lit as the one it was.
TEST_F(SketchGuessPixels, TheHostsOwnRoundIsRevealed) {
    round_of(3, 0, kFishPoints);
    take(true);
    guess(1, 2);
    guess(2, 5);
    sketch_guess_phase = 2;
    sketch_guess_remaining_seconds = 3;
    sketch_guess_correct_guessers_mask = 0b010;
    sketch_guess_scores[0] = 1, sketch_guess_scores[1] = 2;
    take(false);
    for (int32_t i = 0; i < 20 && sketch_present_stage != kSketchStageIdle; ++i) {
        render("sketch-guess-own-round-revealing");
        EXPECT_TRUE(drew("The reveal", kRightColumn)) << "stage " << sketch_present_stage;
        EXPECT_FALSE(drew("Guess it!")) << "stage " << sketch_present_stage;
        EXPECT_FALSE(drew("You're drawing")) << "stage " << sketch_present_stage;
        sketch_present_tick();
    }
    ASSERT_EQ(sketch_present_stage, kSketchStageIdle);
    render("sketch-guess-own-round-revealed");
    EXPECT_TRUE(drew("It was"));
    EXPECT_TRUE(drew("The reveal", kRightColumn));
    EXPECT_FALSE(drew("Guess it!"));
    EXPECT_TRUE(near(row_face(2), ui_button_face_colour(2)));
}

// A round revealed to the host as a guesser, then the next round with the
// host as the artist: while the screen still shows the last round's word,
// nothing says the host is drawing; once the new round shows, everything
// does.
TEST_F(SketchGuessPixels, TheHostsRoundWaitsForTheLastRoundsWord) {
    round_of(2, 1, kFishPoints);
    take(true);
    guess(0, 2);
    sketch_guess_phase = 2;
    sketch_guess_remaining_seconds = 1;
    sketch_guess_correct_guessers_mask = 1;
    take(true);
    sketch_guess_phase = 1;
    sketch_guess_round_index = 1;
    sketch_guess_artist_seat = 0;
    sketch_guess_correct_choice = 4;
    sketch_guess_remaining_seconds = 20;
    sketch_guess_guess[0] = -1;
    sketch_guess_guessed_mask = sketch_guess_guessed_count = 0;
    sketch_guess_point_count = 0;
    take(false);
    ASSERT_NE(sketch_present_stage, kSketchStageIdle);  // the new round's entrance
    render("sketch-guess-next-round-entrance");
    EXPECT_TRUE(drew("It was"));
    EXPECT_FALSE(drew("You're drawing"));  // neither over the right column nor in the top bar
    EXPECT_FALSE(drew("The reveal"));      // the host guessed the word shown
    EXPECT_NE(shell::game_shell_turn_banner(), guest::text_key("You're drawing"));
    for (int32_t i = 0; i < 20 && sketch_present_stage != kSketchStageIdle; ++i) sketch_present_tick();
    render("sketch-guess-next-round-drawing");
    EXPECT_FALSE(drew("It was"));
    EXPECT_TRUE(drew("Draw a"));
    EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("You're drawing"));
    EXPECT_TRUE(near(row_face(4), ui_button_face_colour(0)));
}

// A rematch after the last match's final reveal: the new match's first
// frame is its own first round, its clock full and no word revealed; its
// entrance plays over it.
TEST_F(SketchGuessPixels, ARematchShowsTheNewMatchFromItsFirstFrame) {
    round_of(2, 1, kFishPoints);
    sketch_guess_round_index = 1;
    take(true);
    guess(0, 2);
    sketch_guess_phase = 3;
    sketch_guess_remaining_seconds = 0;
    sketch_guess_correct_guessers_mask = 1;
    sketch_guess_winners_mask = 1;
    take(true);
    ASSERT_EQ(sketch_present_stage, kSketchStageGameOver);
    render("sketch-guess-match-over");
    EXPECT_TRUE(drew("It was"));

    shell::terminal_flow_reset();  // as the rematch's start closes the results
    round_of(2, 0, 0);
    sketch_guess_remaining_seconds = 20;
    sketch_guess_correct_choice = 4;
    take(false);
    ASSERT_EQ(sketch_present_stage, kSketchStageNewGame);
    render("sketch-guess-rematch-first-frame");
    EXPECT_FALSE(drew("It was"));
    EXPECT_TRUE(drew("Draw a"));
    EXPECT_TRUE(drew("You're drawing", kRightColumn));
    EXPECT_EQ(sketch_scene_round, 1);
    EXPECT_EQ(sketch_scene_seconds, 20);
    EXPECT_EQ(sketch_scene_point_count, 0);
    EXPECT_TRUE(near(pixel(centre_x(8), centre_y(12)), 4));  // the last match's drawing is gone
}

// The host guessed the last round's word and the game is over: behind the
// results card the words are nobody's to guess any more. The panel shows
// the word it was, lit, under "The reveal".
TEST_F(SketchGuessPixels, AtTheEndTheHostWhoGuessedSeesTheRevealNotAGuess) {
    round_of(2, 1, kFishPoints);
    sketch_guess_round_index = 1;
    take(true);
    guess(0, 2);
    sketch_guess_phase = 2;
    sketch_guess_remaining_seconds = 3;
    sketch_guess_correct_guessers_mask = 1;
    sketch_guess_scores[0] = 2, sketch_guess_scores[1] = 1;
    take(true);
    sketch_guess_phase = 3;
    sketch_guess_remaining_seconds = 0;
    sketch_guess_winners_mask = 1;
    take(true);
    ASSERT_EQ(sketch_present_stage, kSketchStageGameOver);
    game_shell_state::results_settled_ticks = 90;  // past the hold: the card is up
    render("sketch-guess-over-behind-the-card");
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    EXPECT_TRUE(drew("The reveal", kRightColumn));
    EXPECT_FALSE(drew("Guess it!"));
    EXPECT_TRUE(drew("It was"));
}

TEST_F(SketchGuessPixels, TheHostWatchesThenLocksIn) {
    round_of(3, 1, 9);
    take(true);
    render("sketch-guess-watching");
    EXPECT_TRUE(near(row_face(0), ui_button_face_colour(1)));
    round_of(3, 1, kFishPoints);
    guess(2, 4);
    ASSERT_EQ(sketch_present_submit_choice(2, revision_ + 1), 1);
    guess(0, 2);
    sketch_present_ack(revision_ + 1, 1);
    take(false);
    ASSERT_EQ(sketch_present_stage, kSketchStageWrong);
    render("sketch-guess-locked-in");
    EXPECT_TRUE(near(row_face(2), ui_button_face_colour(0)));
    EXPECT_TRUE(near(row_face(1), ui_button_face_colour(5)));
}

TEST_F(SketchGuessPixels, TheWordIsRevealed) {
    round_of(3, 1, kFishPoints);
    take(true);
    guess(0, 2);
    guess(2, 5);
    sketch_guess_phase = 2;
    sketch_guess_remaining_seconds = 2;
    sketch_guess_correct_guessers_mask = 1;
    sketch_guess_scores[0] = 2, sketch_guess_scores[1] = 1;
    take(true);
    ASSERT_EQ(sketch_present_stage, kSketchStageIdle);
    render("sketch-guess-revealed");
    EXPECT_TRUE(drew("Guess it!", kRightColumn));  // a guesser's reveal
    EXPECT_FALSE(drew("A friend dropped out"));
    EXPECT_TRUE(near(row_face(2), ui_button_face_colour(2)));
    EXPECT_TRUE(near(row_face(5), ui_button_face_colour(5)));
}

// The artist's phone went mid-round, which ended it: the word's pill, and
// right of it a badge in the artist's colour says a friend dropped out; the
// artist's card reads "Offline".
TEST_F(SketchGuessPixels, ARoundWhoseArtistLeftSaysSo) {
    round_of(4, 2, 3);
    take(true);
    session::seats::connected[2] = 0;
    sketch_guess_phase = 2;
    sketch_guess_remaining_seconds = 3;
    take(true);
    ASSERT_EQ(sketch_present_stage, kSketchStageIdle);
    render("sketch-guess-artist-gone");
    EXPECT_TRUE(drew("It was"));
    EXPECT_TRUE(drew("A friend dropped out"));
    EXPECT_TRUE(drew("Offline"));
    EXPECT_TRUE(near(pixel(568 + 536 + 26, 172), ui_seat_colour(2)));
}

TEST_F(SketchGuessPixels, ARevealedRoundOfEight) {
    round_of(8, 3, kFishPoints);
    take(true);
    sketch_guess_phase = 2;
    sketch_guess_round_index = 0;
    sketch_guess_remaining_seconds = 2;
    for (int32_t s = 0; s < 8; ++s) sketch_guess_scores[s] = (s * 5) % 9;
    take(true);
    ASSERT_EQ(sketch_present_stage, kSketchStageIdle);
    render("sketch-guess-eight");
    EXPECT_TRUE(near(pixel(280, 714), 1));   // the eighth row
    EXPECT_FALSE(near(pixel(280, 750), 1));  // ends above the round and timer row
    EXPECT_TRUE(near(pixel(100, 800), 1));   // the round box
    EXPECT_TRUE(near(pixel(300, 800), 2));   // the timer box
}

// Every cell of the game's atlas holds a drawing, shown beside the catalog
// tile and over the game's scene to compare their style.
TEST_F(SketchGuessPixels, TheAtlasCellsAndScene) {
    ASSERT_GT(game_art_sketch_scene::sprite_ref, 0);
    ASSERT_GT(main_art_sketch::sprite_ref, 0);
    std::vector<int> drawn = four_cell_atlas_sheet(game_art_sketch_scene::sprite_ref, "game_art_sketch",
                                                   main_art_sketch::sprite_ref, "sketch-guess-atlas");
    for (int32_t cell = 0; cell < 4; ++cell) EXPECT_GT(drawn[cell], 220 * 220 / 6) << cell;
    EXPECT_FALSE(near(pixel(1000, 500), 15));  // the scene below
}

}  // namespace
}  // namespace guest_test
