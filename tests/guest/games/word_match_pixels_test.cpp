// Word match inside the in-game shell as the render entry draws it, with
// the program's real art and fonts, accepted by the runtime's validator and
// drawn by the software renderer: a new prompt, the host's pick locked, the
// reveal half way, the matches, the scores counting up and the match's end.
// Checked by pixel on the cells' faces and written to
// <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/app_input.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"
#include "stage/results_hold_support.h"
#include "word_match_game_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr float kCellW = 1024.0f / 3.0f;

class WordMatchPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        word_present_reset(0);
        // A room of four playing word match on the game screen.
        set_connected_seats(4);
        room_active_mask = 0b1111;
        entry_navigation::route = 1;
        selected_game = 6;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        game.start(0b1111);
        game.take();
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    // A point on the face of a cell, below its highlight bar and clear of
    // its word and mark.
    static Rgb8 face(int32_t slot) {
        float x = 464.0f + static_cast<float>(slot % 3) * (kCellW + 24.0f) + 40;
        float y = 346.0f + static_cast<float>(slot / 3) * 277.0f + 200;
        return pixel(x, y);
    }
    WordMatchGame game;
};

TEST_F(WordMatchPixels, EveryPhaseOfARound) {
    word_match_remaining_seconds = 20;
    word_present_advance(6);  // the prompt card on its way in
    render("word-match-new-prompt");
    EXPECT_TRUE(near(face(0), 4)) << "an open cell";

    word_present_advance(12);
    game.pick(2, 4);
    game.pick(0, 1);
    word_present_submit_local(word_match_choice_id(1));
    game.take();
    word_match_remaining_seconds = 12;
    render("word-match-locked-in");
    EXPECT_TRUE(near(face(1), 5)) << "the host's pick";
    EXPECT_TRUE(near(face(0), 1)) << "the others dimmed";

    // Seats 0 and 2 took the same word, seat 1 another, seat 3 none.
    game.pick(1, 3);
    int32_t same = word_match_choice_id(1), other = word_match_choice_id(3);
    game.reveal({same, other, same, -1, -1, -1, -1, -1}, {1, 0, 1, 0, 0, 0, 0, 0});
    game.take();
    word_present_advance(9);
    render("word-match-reveal");

    word_present_advance(9);
    render("word-match-matches");
    EXPECT_TRUE(near(face(1), 2)) << "a matched word";
    EXPECT_TRUE(near(face(3), 1)) << "a lone word";

    // A later round: seat 3 catches up by five.
    for (int round = 0; round < 4; ++round) {
        game.next_round();
        game.take();
    }
    same = word_match_choice_id(1), other = word_match_choice_id(3);
    game.reveal({same, other, same, same, -1, -1, -1, -1}, {3, 2, 4, 7, 0, 0, 0, 0});
    game.take();
    word_present_advance(18 * 3 + 9);
    render("word-match-points");
    // The last round's reveal leads to the results card.
    word_present_advance(9);
    ASSERT_EQ(word_present_stage, kWordStageNextRound);
    render("word-match-last-round");

    game.finish(0b1000);
    game.take();
    word_present_advance(18 * 2);
    ASSERT_EQ(word_present_stage, kWordStageOver);
    render("word-match-over");  // the results card over the screen

    // The screen under the card says the match is over, without a timer.
    gfx_frame_construction_active = 0;
    new_frame();
    ui_draw_styled_panel(0, 0, 2000, 900, 0, 1);
    word_match_sync_presentation();
    word_match_scene_draw(0);
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("word-match-over-screen");
    EXPECT_TRUE(near(pixel(1700, 660), 0)) << "no timer box";
    EXPECT_TRUE(near(face(1), 2)) << "the last round's match stays lit";
}

// The match over with seat 3's phone gone: the host's card says the
// rematch is paused. "Lobby", then "Stay here", brings back the same card,
// pixel for pixel, still paused and with no "Play again".
TEST_F(WordMatchPixels, TheCardWithAPlayerGoneIsTheSameAfterStayHere) {
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(3));
    game.finish(0b0001);
    game.take();
    word_present_advance(18 * 2);
    render("word-match-over-player-gone");
    pass_results_hold();
    render("word-match-over-player-gone");
    ASSERT_EQ(shell::terminal_flow_phase(), 6);
    const std::vector<Rgb8> card = region(440, 130, 1120, 640);
    auto drew = [](const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(drew("A player disconnected. Rematch is paused safely."));
    EXPECT_TRUE(drew("Waiting"));

    ASSERT_EQ(shell::game_shell_open_results_dialog(), 1);
    ASSERT_EQ(app_handle_shell_intent(shell::game_shell_take_intent()), 1);
    ASSERT_EQ(shell::terminal_flow_phase(), 8);
    render("word-match-over-return-dialog");
    ASSERT_EQ(shell::game_shell_stay_on_results(), 1);
    ASSERT_EQ(app_handle_shell_intent(shell::game_shell_take_intent()), 1);
    render("word-match-over-stay-here");
    EXPECT_EQ(shell::terminal_flow_phase(), 6);
    EXPECT_TRUE(drew("A player disconnected. Rematch is paused safely."));
    EXPECT_FALSE(drew("Play again"));
    const std::vector<Rgb8> after = region(440, 130, 1120, 640);
    ASSERT_EQ(after.size(), card.size());
    size_t differing = 0;
    for (size_t k = 0; k < card.size(); ++k) {
        if (after[k].r != card[k].r || after[k].g != card[k].g || after[k].b != card[k].b) ++differing;
    }
    EXPECT_EQ(differing, 0u) << "the card as it was before the dialog";
}

TEST_F(WordMatchPixels, EightSeatsFitTheirColumn) {
    game.start(0xFF, 2);
    game.take();
    word_present_advance(18);
    for (int32_t seat : {1, 4, 5, 7}) game.pick(seat, seat % 6);
    for (int32_t seat = 0; seat < 8; ++seat) word_present_scores[seat] = seat * 5;
    render("word-match-eight-seats");
    // Seven or eight rows share the panel: the last card (seat 7, picked)
    // ends inside it.
    const float height = (612.0f - 7 * 16) / 8;
    const float last = 236 + 7 * (height + 16);
    EXPECT_FALSE(near(pixel(200, last + height * 0.5f), 0)) << "the last card";
    EXPECT_TRUE(near(pixel(302, last + height * 0.5f - 19), 6)) << "its picked disc, above the check";
    EXPECT_FALSE(near(pixel(200, 236 + 612 + 10), 1)) << "nothing below the panel";
}

// The game's own art: the scene, and the four cells of its atlas (an open
// word, the host's pick, a matched word, the pick timer) in the screen's
// colours.
TEST_F(WordMatchPixels, TheArtDrawsWhatTheScreenShows) {
    ASSERT_GT(game_art_word::sprite_ref, 0);
    ASSERT_GT(game_art_word_scene::sprite_ref, 0);
    gfx_frame_construction_active = 0;
    new_frame();
    gfx_draw_sprite_record(talvex::fnv1a("game_art_word_scene"), -1, 0, 0, 0, 255, 0);
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("word-match-scene");
    EXPECT_TRUE(near(pixel(1700, 720), 2)) << "the scene's timer";
    EXPECT_TRUE(near(pixel(1000, 800), 2)) << "the scene's matched word";

    new_frame();
    ui_draw_styled_panel(0, 0, 2000, 900, 1, 1);
    for (int32_t c = 0; c < 4; ++c) {
        ui_draw_atlas_cell(talvex::fnv1a("game_art_word"), -1, 0, c, 200 + 420.0f * c, 560, 300, 300, 255);
    }
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("word-match-art");
    // Faces sampled left of the word, below the highlight bar.
    auto face_at = [](int32_t c) { return pixel(200 + 420.0f * c + 40, 560 + 300.0f * 150 / 256); };
    EXPECT_TRUE(near(face_at(0), 4)) << "an open word";
    EXPECT_TRUE(near(face_at(1), 5)) << "the host's pick";
    EXPECT_TRUE(near(face_at(2), 2)) << "a matched word";
    EXPECT_TRUE(near(face_at(3), 2)) << "the timer's box";
}

}  // namespace
}  // namespace guest_test
