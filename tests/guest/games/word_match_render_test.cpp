// Word match's screen as the draw commands it writes: the status card for
// each phase and stage, the players with their scores and picks, the round
// and timer, the prompt card sliding in, the six cells' places, tones and
// marks, and the hit test of the host's taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/layout.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "stage/game_shell_fixture.h"
#include "word_match_game_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kIconsSprite = 2;
constexpr float kCellW = 1024.0f / 3.0f;
constexpr float kCellH = 253.0f;

float cell_x(int32_t slot) {
    return 464.0f + static_cast<float>(slot % 3) * (kCellW + 24.0f);
}
float cell_y(int32_t slot) {
    return 346.0f + static_cast<float>(slot / 3) * 277.0f;
}

class WordMatchRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        word_present_reset(0);
        game.start(0b1001);  // seats 0 and 3
        game.take();
    }
    static void render() {
        new_frame();
        word_match_sync_presentation();
        word_match_scene_draw(0);
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    // The colour of a rectangle drawn at exactly x with width w (the middle
    // strip of a kit rounded rectangle), -1 when none or not a palette
    // colour; the last one drawn wins.
    static int32_t colour_of_strip(float x, float w, float top, float bottom) {
        int32_t found = -1;
        for (const EmittedRect &r : rects()) {
            if (std::abs(r.x - x) > 0.01f || std::abs(r.w - w) > 0.01f || r.y < top || r.y >= bottom) continue;
            for (int32_t id = 0; id < kPaletteSize; ++id) {
                if (has_palette_colour(r.r, r.g, r.b, id)) found = id;
            }
        }
        return found;
    }
    // The inner face of a cell's button.
    static int32_t cell_face_colour(int32_t slot) {
        return colour_of_strip(cell_x(slot) + 6, kCellW - 12, cell_y(slot), cell_y(slot) + kCellH);
    }
    static int32_t status_tone() { return colour_of_strip(1592, 336, 236, 436); }
    struct Icon {
        int32_t icon;
        float x, y, size;
        int32_t alpha;
    };
    static std::vector<Icon> icons() {
        std::vector<Icon> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != kIconsSprite) continue;
            int32_t icon = static_cast<int32_t>(s.f[4] / 128) + 16 * static_cast<int32_t>(s.f[5] / 128);
            out.push_back({icon, s.f[0], s.f[1], s.f[2], s.colour & 255});
        }
        return out;
    }
    static bool drew_icon(int32_t icon, float x, float y, float size) {
        for (const Icon &i : icons()) {
            if (i.icon == icon && std::abs(i.x - x) < 0.01f && std::abs(i.y - y) < 0.01f &&
                std::abs(i.size - size) < 0.01f) {
                return true;
            }
        }
        return false;
    }
    // The own-pick mark (second-row check) and the match mark (second-row
    // star) a cell carries at its top right.
    static bool cell_marked(int32_t slot, int32_t icon) {
        return drew_icon(16 + icon, cell_x(slot) + kCellW - 62, cell_y(slot) + 26, 36);
    }
    WordMatchGame game;
};

TEST_F(WordMatchRender, TheStatusCardFollowsThePhaseAndTheStage) {
    struct Case {
        int32_t game_phase, stage, own_slot;
        bool own_word_matched;  // seat 3 showed the host's word
        const char *title, *hint;
        int32_t tone;
    };
    const Case cases[] = {
        {1, kWordStagePickSent, 2, false, "Got it!", "Your pick is locked.", 6},  // stage 2 beats an own choice
        {1, kWordStageLocked, -1, false, "Locked in", "Waiting for the others.", 6},
        {1, kWordStagePrompt, 2, false, "Locked in", "Waiting for the others.", 6},
        {1, kWordStagePrompt, -1, false, "New prompt!", "Read it, then pick.", 5},
        {1, kWordStageIdle, -1, false, "Pick a word", "Match what others pick.", 5},
        {2, kWordStageReveal, -1, true, "The reveal", "See who matched.", 2},
        {2, kWordStageMatches, -1, true, "It's a match!", "Same words score.", 6},
        {1, kWordStageMatchesHeld, -1, true, "It's a match!", "Same words score.", 6},
        {2, kWordStagePoints, -1, true, "Points!", "Scores are updating.", 5},
        // The host's word matched nobody's: no match and no points of its own.
        {2, kWordStageMatches, -1, false, "The reveal", "See who matched.", 2},
        {1, kWordStageMatchesHeld, -1, false, "The reveal", "See who matched.", 2},
        {2, kWordStagePoints, -1, false, "The reveal", "See who matched.", 2},
        {2, kWordStageNextRound, -1, false, "Next round", "Get ready...", 2},
        {2, kWordStageIdle, -1, false, "The reveal", "See who matched.", 2},
        {3, kWordStageOver, -1, false, "Match over", "See the result card.", 4},
        {3, kWordStageIdle, -1, false, "The reveal", "See who matched.", 2},  // the finish not yet shown
    };
    host_game_over(6, true);
    for (const Case &c : cases) {
        word_match_phase = c.game_phase;
        word_match_locked_choice[0] = c.own_slot;
        word_present_stage = c.stage;
        word_present_revealed[0] = 7;
        word_present_revealed[3] = c.own_word_matched ? 7 : 9;
        render();
        EXPECT_TRUE(drew_text(c.title)) << c.title << " at stage " << c.stage;
        EXPECT_TRUE(drew_text(c.hint)) << c.hint;
        EXPECT_EQ(status_tone(), c.tone) << c.title;
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(6, false);
    word_match_phase = 3;
    word_present_stage = kWordStageOver;
    render();
    EXPECT_TRUE(drew_text("Match over"));
    EXPECT_FALSE(drew_text("See the result card."));
    // After the last round's reveal the results card follows, not a round.
    word_match_phase = 2;
    word_present_stage = kWordStageNextRound;
    for (int32_t round_index : {3, 4}) {
        word_match_round_index = round_index;
        render();
        const bool last = round_index == 4;
        EXPECT_EQ(drew_text("Next round"), !last) << "round " << round_index + 1;
        EXPECT_EQ(drew_text("Get ready..."), !last) << "round " << round_index + 1;
        EXPECT_EQ(drew_text("Last round"), last) << "round " << round_index + 1;
        EXPECT_EQ(drew_text("Results next..."), last) << "round " << round_index + 1;
        EXPECT_EQ(status_tone(), 2);
    }
}

TEST_F(WordMatchRender, CellsLieInTwoRowsOfThreeAndTapsHitHalfOpen) {
    word_match_layout_choice_grid(4);
    EXPECT_NEAR(ui_rect_x_get(), 829.33f, 0.01f);
    EXPECT_FLOAT_EQ(ui_rect_y_get(), 623.0f);
    EXPECT_NEAR(ui_rect_w_get(), 341.33f, 0.01f);
    EXPECT_FLOAT_EQ(ui_rect_h_get(), 253.0f);

    struct Tap {
        float x, y;
        int32_t slot;
    };
    const Tap taps[] = {
        {464, 346, 0},                        // the first cell's top-left corner is inside
        {463.9f, 400, -1},                    // left of the grid
        {cell_x(4), 623, 4},                  // slot 4's corner
        {cell_x(4) + kCellW, 700, -1},        // its right edge lies in the gap
        {cell_x(4) + kCellW - 0.1f, 700, 4},  // just inside it
        {cell_x(5), 700, 5},                  // the next cell's left edge
        {900, 623 + 253, -1},                 // slot 4's bottom edge
        {900, 600, -1},                       // between the rows
        {900, 622.9f, -1},
        {1535.9f, 875.9f, 5},  // the grid's last point
        {1000, 300, -1},       // the prompt card
    };
    for (const Tap &t : taps) {
        EXPECT_EQ(word_match_choice_hit_test(t.x, t.y), t.slot) << t.x << "," << t.y;
    }

    // Slot 0 of prompt 1 at rotation 1 holds "Moon"; the words are drawn
    // centred in their cells.
    render();
    const char *words[] = {"Moon", "Star", "Wave", "Leaf", "Fire", "Sun"};
    for (int32_t slot = 0; slot < 6; ++slot) {
        bool found = false;
        for (const EmittedText &t : texts()) {
            if (t.text == words[slot] && t.font == kit::fonts::title) {
                found = t.x > cell_x(slot) && t.x < cell_x(slot) + kCellW && t.y > cell_y(slot) &&
                        t.y < cell_y(slot) + kCellH;
            }
        }
        EXPECT_TRUE(found) << words[slot];
    }
    EXPECT_TRUE(drew_text("Rainy day"));
}

TEST_F(WordMatchRender, CellTonesAndMarksFollowThePickAndTheMatches) {
    // Tones 1 (open), 0 (selected), 2 (matched) and 5 (dimmed) show as these
    // face colours.
    constexpr int32_t kOpen = 4, kSelected = 5, kMatched = 2, kDimmed = 1;
    render();
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(cell_face_colour(slot), kOpen) << slot;
        EXPECT_FALSE(cell_marked(slot, 3) || cell_marked(slot, 4)) << slot;
    }

    // Seat 3 has picked: nothing changes for the host's cells.
    game.pick(3, 1);
    render();
    EXPECT_EQ(cell_face_colour(1), kOpen);

    // The host picks slot 2: it is selected and checked, the rest dimmed.
    game.pick(0, 2);
    render();
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(cell_face_colour(slot), slot == 2 ? kSelected : kDimmed) << slot;
        EXPECT_EQ(cell_marked(slot, 3), slot == 2) << slot;
    }

    // The reveal: seats 0 and 3 both took slot 2's word... and a lone word
    // on slot 1 of a third seat stays dim.
    game.reveal({10, -1, 9, 10, -1, -1, -1, -1}, {1, 0, 0, 1, 0, 0, 0, 0});
    game.take();
    word_present_advance(18);  // every seat's word shown
    render();
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(cell_face_colour(slot), slot == 2 ? kMatched : kDimmed) << slot;
    }
    EXPECT_TRUE(cell_marked(2, 3)) << "the host's own pick keeps its check";
    EXPECT_FALSE(cell_marked(2, 4));

    // A match the host is not part of is starred.
    game.reveal({-1, -1, 12, 12, -1, -1, -1, -1}, {1, 0, 1, 2, 0, 0, 0, 0});
    word_match_locked_choice[0] = -1;
    game.take();
    word_present_advance(18);
    render();
    EXPECT_EQ(cell_face_colour(4), kMatched);
    EXPECT_TRUE(cell_marked(4, 4));
    EXPECT_FALSE(cell_marked(4, 3));
    EXPECT_EQ(cell_face_colour(2), kDimmed);
    EXPECT_FALSE(cell_marked(2, 3) || cell_marked(2, 4));
}

TEST_F(WordMatchRender, PlayersRoundTimerAndThePromptCardSlidingIn) {
    game.pick(3, 1);
    word_match_remaining_seconds = 17;
    word_present_advance(9);  // half way through the new prompt
    render();
    // Seat 3 sits on the second row and has picked; the host has not.
    const float row1_centre = 236 + 104 + 44;
    EXPECT_TRUE(drew_icon(3, 286, row1_centre - 16, 32));
    EXPECT_FALSE(drew_icon(3, 286, 236 + 44 - 16, 32));
    EXPECT_TRUE(drew_text("You"));
    EXPECT_TRUE(drew_text("Mint"));
    EXPECT_TRUE(drew_icon(14, 1616, 637, 64));
    std::string timer;  // the title-font digits in the timer's box
    for (const EmittedText &t : texts()) {
        if (t.font == kit::fonts::title && t.x >= 1688 && t.x < 1904 && t.y >= 594 && t.y < 744) timer += t.text;
    }
    EXPECT_EQ(timer, "17");
    // The card's picture: 15 units down at progress 500, alpha 0.7.
    bool picture = false;
    for (const Icon &i : icons()) {
        if (i.icon == 4 && i.size == 120) {
            picture = true;
            EXPECT_FLOAT_EQ(i.x, 530);
            EXPECT_FLOAT_EQ(i.y, 167 + 15);
            EXPECT_EQ(i.alpha, static_cast<int32_t>(0.7f * 255));
        }
    }
    EXPECT_TRUE(picture);

    // At the match's end the timer goes and the picks are not shown.
    game.finish(0b1000);
    word_present_set_stage(kWordStageOver);
    render();
    EXPECT_FALSE(drew_icon(14, 1616, 637, 64));
    EXPECT_FALSE(drew_icon(3, 286, row1_centre - 16, 32));
    EXPECT_TRUE(drew_text("Round"));
}

// While picking, a seat yet to pick is ringed as waited for, unless its
// phone is gone: then its card says "Offline" and nothing waits on it.
TEST_F(WordMatchRender, ASeatWhosePhoneIsGoneIsNotRingedAsWaitedFor) {
    // The ring is the card's rounded outline 6 units out (radius 44 + 6):
    // its top strip starts 1.125 x 50 - 2 in from the ring's left edge.
    constexpr float kGrow = 6, kInset = 1.125f * 50 - 2;
    const auto ringed = [](int32_t row) {
        float top = 236 + 104 * static_cast<float>(row) - kGrow;
        return colour_of_strip(68 - kGrow + kInset, 344 + 2 * kGrow - 2 * kInset, top - 0.5f, top + 0.5f) == 5;
    };
    session::seats::assigned[3] = 1;
    session::seats::connected[3] = 1;
    render();
    EXPECT_TRUE(ringed(0));
    EXPECT_TRUE(ringed(1));
    EXPECT_FALSE(drew_text("Offline"));
    session::seats::connected[3] = 0;
    render();
    EXPECT_TRUE(ringed(0));
    EXPECT_FALSE(ringed(1));
    EXPECT_TRUE(drew_text("Offline"));
}

// A full room of eight: no two texts of the screen overlap while picking,
// in the reveal and at the match's end.
TEST_F(WordMatchRender, EightSeatsTextsNeverOverlap) {
    game.start(0xff);
    game.take();
    session::seats::assigned[6] = 1;
    session::seats::connected[6] = 0;
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "picking";
    int32_t same = word_match_choice_id(1), other = word_match_choice_id(3);
    game.reveal({same, other, same, same, other, -1, same, other}, {12, 10, 12, 12, 10, 0, 12, 10});
    game.take();
    word_present_advance(18 * 3);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the reveal";
    game.finish(0b1101);
    game.take();
    word_present_advance(18 * 3);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the match's end";
}

}  // namespace
}  // namespace guest_test
