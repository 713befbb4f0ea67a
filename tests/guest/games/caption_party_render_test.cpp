// Caption party's host screen as the draw commands it writes, from a scene
// and presentation stage set here by hand: the card grid and its hit tests
// for two and four rows, the host's own caption not votable, each card's
// tone and icon by case, the result badges with "You" and the vote counts,
// tied winners, the player rows and the status card's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kIconsSprite = 2;

struct Rect {
    float x, y, w, h;
};

class CaptionPartyRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        ui_practice_mode = 0;
        caption_scene_reset();
        caption_present_stage = kCaptionStageIdle;
        // Three players, the host choosing from cards 1, 4, 7, 10 in round 2.
        caption_scene_phase = 1, caption_scene_viewer = 0;
        caption_scene_active_mask = 0b111, caption_scene_active_count = 3;
        caption_scene_round = 2, caption_scene_prompt = 3, caption_scene_seconds = 17;
        for (int32_t p = 0; p < 4; ++p) caption_scene_hand[p] = 1 + 3 * p;
        caption_scene_hand_visible_count = 4;
        caption_scene_scores[0] = 2, caption_scene_scores[1] = 5;
        caption_scene_ready = 1;
    }

    // Captions 4, 19, 25 by seats 0, 1, 2 (the host wrote entry 0).
    static void voting(int32_t own_vote) {
        caption_scene_phase = 2, caption_scene_own_choice = 1, caption_scene_submitted_mask = 0b111;
        caption_scene_entry_count = caption_scene_entry_visible_count = 3;
        const int32_t cards[3] = {4, 19, 25};
        for (int32_t e = 0; e < 3; ++e) caption_scene_entry_cards[e] = cards[e];
        caption_scene_own_entry = 0, caption_scene_own_vote = own_vote;
        caption_scene_voted_mask = own_vote >= 0 ? 1 : 0;
    }
    // The reveal with votes (1, 0, 1): entries 0 and 2 tie.
    static void results(int32_t winning_entries) {
        voting(2);
        caption_scene_phase = 3;
        for (int32_t e = 0; e < 3; ++e) caption_scene_entry_authors[e] = e;
        caption_scene_entry_votes[0] = 1, caption_scene_entry_votes[1] = 0, caption_scene_entry_votes[2] = 1;
        caption_scene_winning_entries = winning_entries;
    }

    static void render() {
        new_frame();
        caption_scene_draw(kit::fonts::label);
    }

    static Rect cell_rect(int32_t cell, int32_t count) {
        caption_layout_card_cell(cell, count);
        return {ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get()};
    }

    // The palette colour of the topmost opaque rectangle under the point.
    static int32_t colour_at(float x, float y) {
        int32_t found = -1;
        for (const EmittedRect &r : rects()) {
            if (r.a < 1.0f || x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) continue;
            for (int32_t id = 0; id < kPaletteSize; ++id) {
                if (has_palette_colour(r.r, r.g, r.b, id)) found = id;
            }
        }
        return found;
    }
    // The card's tone, read from its face colour.
    static int32_t tone_of(int32_t cell, int32_t count) {
        Rect c = cell_rect(cell, count);
        int32_t face = colour_at(c.x + c.w * 0.5f, c.y + c.h * 0.5f);
        for (int32_t tone : {0, 1, 5}) {
            if (ui_button_face_colour(tone) == face) return tone;
        }
        return -1;
    }
    // Icons (cell of the kit's icon atlas, row 1 the second variant) drawn
    // inside the card's cell.
    static std::vector<int32_t> icons_in(int32_t cell, int32_t count) {
        Rect c = cell_rect(cell, count);
        std::vector<int32_t> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != kIconsSprite) continue;
            float cx = s.f[0] + s.f[2] * 0.5f, cy = s.f[1] + s.f[3] * 0.5f;
            if (cx < c.x || cx >= c.x + c.w || cy < c.y || cy >= c.y + c.h + 8) continue;
            out.push_back(static_cast<int32_t>(s.f[4] / 128) + 16 * static_cast<int32_t>(s.f[5] / 128));
        }
        return out;
    }
    static std::vector<std::string> texts_in(Rect c) {
        std::vector<std::string> out;
        for (const EmittedText &t : texts()) {
            if (!t.text.empty() && t.x >= c.x && t.x < c.x + c.w && t.y >= c.y && t.y < c.y + c.h) out.push_back(t.text);
        }
        return out;
    }
    static bool drew(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
};

// Two rows of 257 for up to four cards, four rows of 118.5 for five to
// eight; the hit test takes the whole cell, left and top edges inside.
TEST_F(CaptionPartyRender, CardCellsAndHitTestsForFourAndFive) {
    struct Case {
        int32_t cell, count;
        Rect rect;
    };
    const Case cases[] = {
        {0, 4, {464, 342, 526, 257}},   {1, 4, {1010, 342, 526, 257}}, {3, 4, {1010, 619, 526, 257}},
        {0, 5, {464, 342, 526, 118.5f}}, {4, 5, {464, 619, 526, 118.5f}}, {3, 8, {1010, 480.5f, 526, 118.5f}},
    };
    for (const Case &c : cases) {
        Rect r = cell_rect(c.cell, c.count);
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.cell << "/" << c.count;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.cell << "/" << c.count;
        EXPECT_FLOAT_EQ(r.w, c.rect.w) << c.cell << "/" << c.count;
        EXPECT_FLOAT_EQ(r.h, c.rect.h) << c.cell << "/" << c.count;
        EXPECT_EQ(caption_card_hit_test(r.x, r.y, c.count), c.cell);
        EXPECT_EQ(caption_card_hit_test(r.x + r.w - 0.01f, r.y + r.h - 0.01f, c.count), c.cell);
        EXPECT_NE(caption_card_hit_test(r.x + r.w, r.y, c.count), c.cell);
        EXPECT_NE(caption_card_hit_test(r.x, r.y + r.h, c.count), c.cell);
    }
    EXPECT_EQ(caption_card_hit_test(1000, 400, 4), -1);  // between the columns
    EXPECT_EQ(caption_card_hit_test(600, 610, 4), -1);   // between the rows
    EXPECT_EQ(caption_card_hit_test(1200, 619 + 50, 5), -1);  // cell 5 of five does not exist
    EXPECT_EQ(caption_card_hit_test(1200, 619 + 50, 6), 5);
    EXPECT_EQ(caption_card_hit_test(600, 200, 4), -1);   // the prompt card
}

// The host picks a hand position while choosing, also one not yet dealt,
// and votes for any caption but its own while voting, once each.
TEST_F(CaptionPartyRender, PickAndVoteHits) {
    caption_scene_hand_visible_count = 1;  // dealing: only the first card drawn
    EXPECT_EQ(caption_scene_pick_hit(1200, 700), 3);
    EXPECT_EQ(caption_vote_pointer(1200, 700), -1);  // not voting
    caption_scene_own_choice = 3;
    EXPECT_EQ(caption_scene_pick_hit(600, 400), -1);

    voting(-1);
    EXPECT_EQ(caption_scene_pick_hit(600, 400), -1);
    EXPECT_EQ(caption_vote_pointer(600, 400), -1);   // entry 0 is the host's own
    EXPECT_EQ(caption_vote_pointer(1200, 400), 1);
    EXPECT_EQ(caption_vote_pointer(600, 700), 2);
    EXPECT_EQ(caption_vote_pointer(1200, 700), -1);  // no fourth caption
    caption_scene_own_vote = 1;
    EXPECT_EQ(caption_vote_pointer(600, 700), -1);
}

// Tones and icons: the chosen card tone 0 with the check, the others dimmed;
// while voting the host's vote tone 0 with the caption icon, its own caption
// dimmed with the own mark, the rest open until it votes.
TEST_F(CaptionPartyRender, TonesAndIcons) {
    render();
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(tone_of(p, 4), 1) << p;
        EXPECT_TRUE(icons_in(p, 4).empty()) << p;
    }
    EXPECT_TRUE(drew("Best idea ever"));  // card 7
    EXPECT_TRUE(drew("My brilliant"));
    EXPECT_TRUE(drew("shortcut"));

    caption_scene_pending_kind = kCaptionPendingCard, caption_scene_pending_slot = 2;
    render();
    EXPECT_EQ(tone_of(2, 4), 0);
    EXPECT_EQ(icons_in(2, 4), std::vector<int32_t>{16 + 3});
    EXPECT_EQ(tone_of(0, 4), 5);
    EXPECT_TRUE(icons_in(0, 4).empty());

    caption_scene_pending_kind = 0, caption_scene_pending_slot = -1;
    caption_scene_hand_visible_count = 2;
    render();
    EXPECT_FALSE(drew("Best idea ever"));  // not dealt yet

    voting(-1);
    render();
    EXPECT_EQ(tone_of(0, 3), 5);
    EXPECT_EQ(icons_in(0, 3), std::vector<int32_t>{16 + 6});
    EXPECT_EQ(tone_of(1, 3), 1);
    EXPECT_EQ(tone_of(2, 3), 1);
    EXPECT_EQ(texts_in(cell_rect(0, 3)), std::vector<std::string>{"Almost pro"});  // authors hidden while voting

    voting(2);
    render();
    EXPECT_EQ(tone_of(2, 3), 0);
    EXPECT_EQ(icons_in(2, 3), std::vector<int32_t>{16 + 4});
    EXPECT_EQ(tone_of(1, 3), 5);
    EXPECT_TRUE(icons_in(1, 3).empty());
}

// The results: every caption with its author's badge ("You" for the host)
// and its vote count; tied winners both highlighted with the winner icon.
TEST_F(CaptionPartyRender, ResultBadgesAndTiedWinners) {
    results(0b101);
    render();
    EXPECT_EQ(texts_in(cell_rect(0, 3)), (std::vector<std::string>{"Almost pro", "You", "1"}));
    EXPECT_EQ(texts_in(cell_rect(1, 3)), (std::vector<std::string>{"Maximum effort", "Red", "0"}));
    EXPECT_EQ(texts_in(cell_rect(2, 3)), (std::vector<std::string>{"Do not tell mom", "Gold", "1"}));
    EXPECT_EQ(tone_of(0, 3), 0);
    EXPECT_EQ(tone_of(2, 3), 0);
    EXPECT_EQ(tone_of(1, 3), 5);
    EXPECT_EQ(icons_in(0, 3), (std::vector<int32_t>{16 + 5, 4}));  // winner, then the votes' icon
    EXPECT_EQ(icons_in(1, 3), (std::vector<int32_t>{16 + 4}));      // the votes' icon on the dark tone
    // The spotlight alone highlights a caption too.
    results(0);
    caption_scene_spotlight_entry = 1;
    render();
    EXPECT_EQ(tone_of(1, 3), 0);
    EXPECT_EQ(tone_of(0, 3), 5);
}

// The player rows: one per playing seat in seat order, the score, and the
// done disc for a seat that has submitted (choosing) or voted (voting).
TEST_F(CaptionPartyRender, PlayerRows) {
    caption_scene_active_mask = 0b1101;  // seats 0, 2, 3
    caption_scene_submitted_mask = 0b1000;
    caption_scene_scores[3] = 7;
    render();
    EXPECT_EQ(texts_in({68, 236, 344, 88}), (std::vector<std::string>{"You", "2"}));
    EXPECT_EQ(texts_in({68, 340, 344, 88}), (std::vector<std::string>{"Gold", "0"}));
    EXPECT_EQ(texts_in({68, 444, 344, 88}), (std::vector<std::string>{"Mint", "7"}));
    EXPECT_TRUE(texts_in({68, 548, 344, 88}).empty());
    int32_t done_discs = 0;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite == kIconsSprite && s.f[0] == 286 && s.f[4] == 3 * 128) ++done_discs;
    }
    EXPECT_EQ(done_discs, 1);
    EXPECT_TRUE(drew("Captions in"));
    EXPECT_EQ(texts_in({1688, 594, 216, 150}), (std::vector<std::string>{"1", "7"}));  // the seconds
}

// Once the party is over each winner's row says "Top score" under its
// name, as the phones' score lists do; the last reveal before the end marks
// nothing, and a winner whose phone has left keeps its "Offline" there.
TEST_F(CaptionPartyRender, TheFinalPositionMarksTheWinnersRows) {
    results(0b101);
    caption_scene_winners = 0b011;  // the host and Red share the top score
    caption_scene_scores[1] = 2;
    render();
    EXPECT_FALSE(drew("Top score"));
    caption_scene_phase = 4;
    render();
    EXPECT_EQ(texts_in({68, 236, 344, 30}), (std::vector<std::string>{"You", "2"}));
    EXPECT_EQ(texts_in({68, 270, 344, 54}), (std::vector<std::string>{"Top score"}));
    EXPECT_EQ(texts_in({68, 340, 344, 88}), (std::vector<std::string>{"Red", "Top score", "2"}));
    EXPECT_EQ(texts_in({68, 444, 344, 88}), (std::vector<std::string>{"Gold", "0"}));
    session::seats::assigned[1] = 1;
    session::seats::connected[1] = 0;
    render();
    EXPECT_EQ(texts_in({68, 340, 344, 88}), (std::vector<std::string>{"Red", "Offline", "2"}));
}

// The status card: the first row whose condition holds.
TEST_F(CaptionPartyRender, StatusRows) {
    struct Case {
        int32_t phase, stage, own_choice, own_vote, winning_entries;
        const char *title, *hint;
    };
    // A round won by one caption has a winner; one whose top votes are
    // shared by two or three captions is a draw, through the spotlight and
    // the points alike.
    const Case cases[] = {
        {4, 6, 1, 2, 0b001, "Party's over", "See the result card."},
        {3, 7, 1, 2, 0b010, "We have a winner!", "Points go to the author."},
        {3, 6, 1, 2, 0b100, "We have a winner!", "Points go to the author."},
        {3, 6, 1, 2, 0b111, "It's a draw", "Points go to the author."},
        {3, 7, 1, 2, 0b101, "It's a draw", "Points go to the author."},
        {3, 5, 1, 2, 0b111, "The reveal", "See who wrote what."},
        {2, 4, 1, 2, 0, "Vote locked", "Waiting for others."},
        {2, 0, 1, -1, 0, "Cast your vote", "Pick the funniest one."},
        // The caption the host voted for left with its author: asked again, it is told why.
        {2, 0, 1, kCaptionVoteGivenBack, 0, "Vote again", "Your pick left the game."},
        {1, 3, -1, -1, 0, "Sending...", "Just a moment."},
        {1, 0, -1, -1, 0, "Pick your caption", "The funniest one wins."},
        {1, 0, 2, -1, 0, "Caption locked", "Waiting for others."},
    };
    host_game_over(8, true);
    for (const Case &c : cases) {
        caption_scene_winning_entries = c.winning_entries;
        caption_scene_phase = c.phase, caption_present_stage = c.stage;
        caption_scene_own_choice = c.own_choice, caption_scene_own_vote = c.own_vote;
        render();
        EXPECT_TRUE(drew(c.title)) << c.title << " " << c.winning_entries;
        EXPECT_EQ(drew("We have a winner!"), std::string(c.title) == "We have a winner!") << c.winning_entries;
        EXPECT_TRUE(drew(c.hint)) << c.title;
        EXPECT_EQ(drew("Votes in"), c.phase == 2) << c.title;
        EXPECT_EQ(drew("Captions in"), c.phase == 1) << c.title;
        EXPECT_TRUE(drew("Round")) << c.title;
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(8, false);
    caption_scene_phase = 4, caption_present_stage = kCaptionStageGameOver;
    render();
    EXPECT_TRUE(drew("Party's over"));
    EXPECT_FALSE(drew("See the result card."));
}

// A full party of eight: the rows close up, and no two texts of the screen
// overlap, a winner's "Top score" under its name and a departed seat's
// "Offline" under its own among them, while choosing, in the reveal and at
// the end.
TEST_F(CaptionPartyRender, EightSeatsTextsNeverOverlap) {
    caption_scene_active_mask = 0xff, caption_scene_active_count = 8;
    for (int32_t s = 0; s < 8; ++s) caption_scene_scores[s] = 3 + s % 3;
    session::seats::assigned[5] = 1;
    session::seats::connected[5] = 0;
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "choosing";
    results(0b101);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the reveal";
    caption_scene_phase = 4;
    caption_scene_winners = 0b1001;  // the host and Mint share the top score
    render();
    EXPECT_TRUE(drew("Top score"));
    EXPECT_TRUE(drew("Mint"));
    EXPECT_TRUE(drew("Offline"));
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the party's end";
}

}  // namespace
}  // namespace guest_test
