// Caption party inside the in-game shell, with the program's real art and
// fonts, accepted by the runtime's validator and drawn by the software
// renderer: choosing with the host's card on its way, voting among five
// captions (four rows), the results of eight players with a tie, and the
// finished game. The game's fields are written as a real deal (seed 1)
// leaves them and taken through the presentation as the tick does; each
// screen is checked by pixel and written to <build>/screen-captures/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/render_pixels_fixture.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using namespace party_games;

class CaptionPartyPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        entry_navigation::route = 1;
        selected_game = 8;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        caption_present_reset(1);
    }

    // Seed 1's deal for the first n seats: step 3, base 1 in round 0.
    static void deal(int32_t n, int32_t phase, int32_t round) {
        set_connected_seats(n);
        room_active_mask = (1 << n) - 1;
        caption_party_phase = phase;
        caption_party_active_mask = (1 << n) - 1;
        caption_party_active_count = n;
        caption_party_round_index = round;
        caption_party_prompt_id = (1 + 7 * round) % 12;
        caption_party_remaining_seconds = phase == 1 ? 14 : phase == 2 ? 9 : phase == 3 ? 2 : 0;
        int32_t step = ((1 + 5 * round) % 16) * 2 + 1, base = (1 + 11 * round) % 32;
        for (int32_t s = 0; s < 8; ++s) {
            caption_party_active[s] = s < n ? 1 : 0;
            caption_party_choice[s] = -1;
            caption_party_vote_entry[s] = -1;
            caption_party_entry_card[s] = -1;
            caption_party_entry_author[s] = -1;
            caption_party_entry_votes[s] = 0;
            for (int32_t j = 0; j < 4; ++j)
                caption_party_hand_cards[4 * s + j] = s < n ? (base + (j + 4 * s) * step) % 32 : -1;
        }
        caption_party_submitted_mask = caption_party_voted_mask = 0;
        caption_party_entry_count = 0;
        caption_party_round_winning_entry_mask = caption_party_round_winning_author_mask = 0;
        caption_party_winners_mask = 0;
    }
    // Every seat submitted position (seat mod 4); entries in a shuffled order.
    static void open_entries(int32_t n) {
        caption_party_submitted_mask = (1 << n) - 1;
        caption_party_entry_count = n;
        for (int32_t e = 0; e < n; ++e) {
            int32_t author = (e * 3 + 1) % n;
            caption_party_choice[author] = author % 4;
            caption_party_entry_author[e] = author;
            caption_party_entry_card[e] = caption_party_hand_cards[4 * author + author % 4];
        }
    }
    static int32_t own_entry(void) {
        for (int32_t e = 0; e < caption_party_entry_count; ++e) {
            if (caption_party_entry_author[e] == 0) return e;
        }
        return -1;
    }
    // The tick's end, then the stages played out (reduced motion) unless
    // asked not to.
    void take(bool play_out = true) {
        ASSERT_EQ(caption_scene_stage(0, 0), 1);
        caption_scene_to_present();
        ++revision_;
        caption_present_stage_authoritative(revision_, revision_ * 7919);
        for (int32_t i = 0; play_out && i < 20 && caption_present_stage != 0 && caption_present_stage != 10; ++i) {
            caption_present_progress();
        }
    }
    static bool drew(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        gfx_frame_begin();
        shell::game_shell_sync_host_view();
        shell::game_shell_frame_begin();
        ASSERT_EQ(caption_scene_from_present(0), 1);
        caption_scene_draw(main_ui_font);
        shell::game_shell_update();
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_and_save(name);
    }
    int32_t revision_ = 0;
};

TEST_F(CaptionPartyPixels, ChoosingWithTheHostsCardOnItsWay) {
    deal(3, 1, 0);
    caption_party_submitted_mask = 0b100;
    caption_party_choice[2] = 1;
    take();
    caption_present_submit(kCaptionPendingCard, 2, 40);
    render("caption-party-choosing");
    EXPECT_TRUE(near(pixel(1010 + 263, 342 + 257 + 20 + 128), ui_button_face_colour(5)));  // position 3 dimmed
    EXPECT_TRUE(near(pixel(464 + 100, 342 + 257 + 20 + 128), ui_button_face_colour(0)));   // position 2 chosen
    EXPECT_TRUE(near(pixel(1000, 160), 4));                                                // the prompt card
}

TEST_F(CaptionPartyPixels, VotingAmongFiveCaptions) {
    deal(5, 1, 1);
    take();
    caption_party_phase = 2;
    open_entries(5);
    caption_party_voted_mask = 0b10010;
    take();
    render("caption-party-voting");
    int32_t own = own_entry();
    ASSERT_GE(own, 0);
    caption_layout_card_cell(own, 5);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), h = ui_rect_h_get();
    EXPECT_TRUE(near(pixel(x + 20, y + h * 0.5f), ui_button_face_colour(5)));  // the host's own, dimmed
    caption_layout_card_cell(own == 0 ? 1 : 0, 5);
    EXPECT_TRUE(near(pixel(ui_rect_x_get() + 20, ui_rect_y_get() + h * 0.5f), ui_button_face_colour(1)));
}

// Three players; the host votes for seat 2's caption and seat 2's phone
// goes: its caption leaves the vote and the host, asked to vote again, is
// told why on its status card.
TEST_F(CaptionPartyPixels, TheHostsPickLeftWithItsPlayer) {
    set_connected_seats(3);
    room_active_mask = 0b111;
    ASSERT_EQ(caption_party_start(1, 0b111, 3), 1);
    take();
    for (int32_t seat = 0; seat < 3; ++seat) ASSERT_EQ(caption_party_submit(seat, seat), 0);
    int32_t gone = -1;
    for (int32_t e = 0; e < caption_party_entry_count; ++e) gone = caption_party_entry_author[e] == 2 ? e : gone;
    ASSERT_EQ(caption_party_vote(0, gone), 0);
    take();
    session::seats::connected[2] = 0;
    caption_party_seat_gone(2);
    ASSERT_EQ(caption_party_phase, 2);
    take();
    render("caption-party-vote-given-back");
    EXPECT_TRUE(drew("Vote again"));
    EXPECT_TRUE(drew("Your pick left the game."));
    EXPECT_FALSE(drew("Vote locked"));
    EXPECT_TRUE(near(pixel(1600, 246), 5));  // the status card's tone: the host is to act
}

TEST_F(CaptionPartyPixels, ResultsOfEightWithATie) {
    deal(8, 2, 2);
    open_entries(8);
    take();
    caption_party_phase = 3;
    caption_party_voted_mask = 0xff;
    const int32_t votes[8] = {2, 0, 1, 2, 0, 1, 2, 0};
    for (int32_t e = 0; e < 8; ++e) {
        caption_party_entry_votes[e] = votes[e];
        caption_party_scores[caption_party_entry_author[e]] = votes[e] + e % 3;
    }
    caption_party_round_winning_entry_mask = 0b01001001;
    take(false);
    // Three captions share the most votes: the round's spotlight and points
    // say it is a draw, never that it has a winner.
    bool spotlit = false;
    for (int32_t i = 0; i < 20 && caption_present_stage != 0; ++i) {
        if (caption_present_stage == kCaptionStageSpotlight || caption_present_stage == kCaptionStagePoints) {
            spotlit = true;
            render("caption-party-tied-round");
            EXPECT_TRUE(drew("It's a draw")) << "stage " << caption_present_stage;
            EXPECT_FALSE(drew("We have a winner!")) << "stage " << caption_present_stage;
        }
        caption_present_progress();
    }
    EXPECT_TRUE(spotlit);
    render("caption-party-results");
    caption_layout_card_cell(1, 8);
    float h = ui_rect_h_get();
    EXPECT_TRUE(near(pixel(ui_rect_x_get() + 12, ui_rect_y_get() + h * 0.3f), ui_button_face_colour(5)));
    caption_layout_card_cell(3, 8);
    EXPECT_TRUE(near(pixel(ui_rect_x_get() + 12, ui_rect_y_get() + h * 0.3f), ui_button_face_colour(0)));
    EXPECT_FALSE(near(pixel(80, 236 + 612 - 20), 1));  // the eighth player's row ends inside the panel
}

TEST_F(CaptionPartyPixels, TheFinishedGame) {
    deal(2, 3, 2);
    caption_party_entry_count = 2;
    caption_party_entry_card[0] = 4, caption_party_entry_author[0] = 1, caption_party_entry_votes[0] = 1;
    caption_party_entry_card[1] = 19, caption_party_entry_author[1] = 0, caption_party_entry_votes[1] = 1;
    caption_party_scores[0] = caption_party_scores[1] = 3;
    caption_party_round_winning_entry_mask = 3;
    take();
    caption_party_phase = 4;
    caption_party_winners_mask = 3;
    take();
    ASSERT_EQ(caption_present_stage, kCaptionStageGameOver);
    render("caption-party-finished");
    bool over = false;  // the game's own status under the shell's results card
    for (const EmittedText &t : texts()) over = over || t.text == "Party's over";
    EXPECT_TRUE(over);
}

// Every cell of the game's atlas holds a drawing, shown beside the catalog
// tile and over the game's scene to compare their style.
TEST_F(CaptionPartyPixels, TheAtlasCellsAndScene) {
    ASSERT_GT(game_art_caption_scene::sprite_ref, 0);
    ASSERT_GT(main_art_caption::sprite_ref, 0);
    std::vector<int> drawn = four_cell_atlas_sheet(game_art_caption_scene::sprite_ref, "game_art_caption",
                                                   main_art_caption::sprite_ref, "caption-party-atlas");
    for (int32_t cell = 0; cell < 4; ++cell) EXPECT_GT(drawn[cell], 220 * 220 / 5) << cell;
    EXPECT_FALSE(near(pixel(1000, 500), 15));  // the scene below
}

}  // namespace
}  // namespace guest_test
