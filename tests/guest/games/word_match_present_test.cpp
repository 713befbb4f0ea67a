// Word match's presentation, tick by tick: the update gate, the reveal seat
// by seat with each seat's new score, a score left behind counting up,
// reduced motion, the host's own pick, a finish held back until the
// animation has played, and a new game started in the middle of one.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/core/guest_text.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"
#include "word_match_game_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kNone = -1;

class WordMatchPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        word_present_reset(0);
    }
    // Ticks until the stage changes; the number of ticks taken.
    static int32_t play_stage() {
        int32_t stage = word_present_stage, n = 0;
        while (word_present_stage == stage && n < 100) {
            word_present_advance(1);
            n += 1;
        }
        return n;
    }
    WordMatchGame game;
};

TEST_F(WordMatchPresent, TheGateTakesOnlyNewerUpdatesOfAGameWithAnIdentity) {
    // Nothing before a game has an identity: a fresh session's first view
    // is taken only once its game has started.
    EXPECT_EQ(word_present_accepts(1, 0, 0, 1), 0);
    EXPECT_EQ(word_present_accepts(1, 1, 0, 1), 1);

    ASSERT_EQ(word_present_take_update(5, 2, 1, 2, 0, 0), 1);
    struct Case {
        int32_t revision, identity, sequence, round, accepted;
    };
    const Case cases[] = {
        {6, 2, 1, 2, 1},   // the next revision
        {5, 2, 1, 2, 0},   // the same revision
        {4, 2, 2, 2, 0},   // an older revision
        {6, 1, 9, 2, 0},   // an older game
        {6, 2, 0, 2, 0},   // an older reveal
        {2, 3, 0, 1, 1},   // a new game, whatever its revision
        {6, 0, 1, 2, 0},   // no identity
        {6, 2, -1, 2, 0},  // no sequence
        {6, 2, 1, 0, 0},   // no round
    };
    for (const Case &c : cases) {
        EXPECT_EQ(word_present_accepts(c.revision, c.identity, c.sequence, c.round), c.accepted)
            << c.revision << " " << c.identity << " " << c.sequence << " " << c.round;
    }
    // Refused updates change nothing.
    EXPECT_EQ(word_present_take_update(5, 2, 1, 2, 3, 1), 0);
    EXPECT_EQ(word_present_revision, 5);
    EXPECT_EQ(word_present_submitted_mask, 0);
    EXPECT_EQ(word_present_terminal_pending, 0);
}

TEST_F(WordMatchPresent, ANewPromptSlidesInThenIdles) {
    game.start(0b11);
    ASSERT_EQ(game.take(), 1);
    EXPECT_EQ(game.take(), 1) << "the same state at a newer revision is taken too";
    EXPECT_EQ(word_present_stage, kWordStagePrompt);
    EXPECT_EQ(word_present_stage_ticks, 18);
    word_present_advance(9);
    EXPECT_EQ(word_present_prompt_progress, 500);
    word_present_advance(9);
    EXPECT_EQ(word_present_stage, kWordStageIdle);
    EXPECT_EQ(word_present_prompt_progress, 1000);
    // Advancing is bounded and an untimed stage stays.
    word_present_advance(100000);
    EXPECT_EQ(word_present_stage, kWordStageIdle);
}

TEST_F(WordMatchPresent, TheRevealShowsEachSeatsWordInSeatOrder) {
    game.start(0b10100101);  // seats 0, 2, 5 and 7
    game.take();
    word_present_advance(18);
    game.reveal({8, -1, 8, -1, -1, 10, -1, 12}, {1, 0, 1, 0, 0, 0, 0, 0});
    ASSERT_EQ(game.take(), 1);
    ASSERT_EQ(word_present_stage, kWordStageReveal);
    for (int32_t s = 0; s < 8; ++s) EXPECT_EQ(word_present_revealed[s], kNone);

    // The visible count steps up at these timer values, one seat at a time.
    std::vector<int32_t> steps;
    std::map<int32_t, int32_t> first_shown;  // seat -> timer value when its word appeared
    int32_t visible = 0;
    while (word_present_stage == kWordStageReveal) {
        word_present_advance(1);
        int32_t t = word_present_stage_ticks;
        if (word_present_stage != kWordStageReveal) t = 0;
        if (word_present_visible_reveal_count != visible) {
            EXPECT_EQ(word_present_visible_reveal_count, visible + 1) << "at timer " << t;
            visible = word_present_visible_reveal_count;
            steps.push_back(t);
        }
        for (int32_t s = 0; s < 8; ++s) {
            if (word_present_revealed[s] != kNone && first_shown.count(s) == 0) first_shown[s] = t;
        }
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{15, 13, 11, 9, 6, 4, 2, 0}));
    EXPECT_EQ(first_shown, (std::map<int32_t, int32_t>{{0, 15}, {2, 11}, {5, 4}, {7, 0}}));
    EXPECT_EQ(word_present_stage, kWordStageMatches);
    EXPECT_EQ(word_present_revealed[5], 10);
}

TEST_F(WordMatchPresent, ReducedMotionPlaysARevealInFiveTicks) {
    game.start(0b11);
    game.take(1);
    word_present_advance(1);
    ASSERT_EQ(word_present_stage, kWordStageIdle);
    game.reveal({8, 8, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0});
    game.take(1);
    std::vector<int32_t> stages{word_present_stage};
    for (int i = 0; i < 5; ++i) {
        word_present_advance(1);
        stages.push_back(word_present_stage);
    }
    EXPECT_EQ(stages, (std::vector<int32_t>{4, 5, 6, 7, 8, 1}));
    EXPECT_EQ(word_present_revealed[0], 8);
    EXPECT_EQ(word_present_scores[1], 1);
}

// A seat's score after the round shows with its word in the reveal, as the
// phones show it; the points stage counts up only a score left behind (a
// gap of one jumps at its end, a gap of five climbs).
TEST_F(WordMatchPresent, EachSeatsNewScoreShowsWithItsWordInTheReveal) {
    game.start(0b11);
    game.take();
    word_present_advance(18);
    game.reveal({8, 9, -1, -1, -1, -1, -1, -1}, {1, 5, 0, 0, 0, 0, 0, 0});
    game.take();
    ASSERT_EQ(word_present_stage, kWordStageReveal);
    EXPECT_EQ(word_present_scores[0], 0);
    EXPECT_EQ(word_present_scores[1], 0);
    while (word_present_stage == kWordStageReveal) {
        word_present_advance(1);
        for (int32_t seat = 0; seat < 2; ++seat) {
            const bool shown = word_present_revealed[seat] != kNone;
            EXPECT_EQ(word_present_scores[seat], shown ? (seat == 0 ? 1 : 5) : 0)
                << "seat " << seat << " at timer " << word_present_stage_ticks;
        }
    }
    EXPECT_EQ(word_present_scores[0], 1);
    EXPECT_EQ(word_present_scores[1], 5);

    while (word_present_stage != kWordStagePoints) word_present_advance(1);
    word_present_scores[0] = 0;  // as a restored state may leave them
    word_present_scores[1] = 0;
    std::vector<int32_t> climbing;
    for (int32_t tick = 1; tick < 18; ++tick) {
        word_present_advance(1);
        ASSERT_EQ(word_present_stage, kWordStagePoints);
        EXPECT_EQ(word_present_scores[0], 0) << "tick " << tick;
        if (climbing.empty() || climbing.back() != word_present_scores[1]) climbing.push_back(word_present_scores[1]);
    }
    EXPECT_EQ(climbing, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    word_present_advance(1);
    EXPECT_EQ(word_present_stage, kWordStageNextRound);
    EXPECT_EQ(word_present_scores[0], 1);
    EXPECT_EQ(word_present_scores[1], 5);
}

TEST_F(WordMatchPresent, TheHostsPickIsShownAtOnceThenLocked) {
    game.start(0b11);
    game.take();
    word_present_submit_local(0);  // no word
    EXPECT_EQ(word_present_stage, kWordStagePrompt);
    word_present_submit_local(9);
    EXPECT_EQ(word_present_stage, kWordStagePickSent);
    EXPECT_EQ(word_present_local_word, 9);
    game.pick(0, 1);
    game.take();  // the accepted pick
    EXPECT_EQ(word_present_stage, kWordStageLocked);
    EXPECT_EQ(word_present_local_pending, 0);
    EXPECT_EQ(word_present_submitted_mask, 1);
    EXPECT_EQ(word_present_stage_ticks, 0);

    // A refused pick (no newer state) ends in the locked stage by its timer.
    word_present_submit_local(10);
    EXPECT_EQ(play_stage(), 18);
    EXPECT_EQ(word_present_stage, kWordStageLocked);

    // The pick that completes the round goes straight to the reveal.
    word_present_submit_local(9);
    game.pick(1, 1);
    game.reveal({9, 9, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0});
    game.take();
    EXPECT_EQ(word_present_stage, kWordStageReveal);
    EXPECT_EQ(word_present_local_pending, 0);
}

TEST_F(WordMatchPresent, AFinishDuringTheAnimationWaitsForTheNextRoundStageToEnd) {
    game.start(0b11);
    game.take();
    for (int round = 0; round < 4; ++round) {
        game.reveal({8, 8, -1, -1, -1, -1, -1, -1}, {round + 1, round + 1, 0, 0, 0, 0, 0, 0});
        game.take();
        game.next_round();
        game.take();
    }
    game.reveal({8, 9, -1, -1, -1, -1, -1, -1}, {4, 4, 0, 0, 0, 0, 0, 0});
    game.take();
    word_present_advance(10);
    ASSERT_EQ(word_present_stage, kWordStageReveal);
    game.finish(0b11);
    ASSERT_EQ(game.take(), 1);
    EXPECT_EQ(word_present_stage, kWordStageReveal);
    EXPECT_EQ(word_present_scene_phase(word_match_phase), 2) << "the screen keeps showing the reveal";
    std::vector<int32_t> stages;
    while (word_present_stage != kWordStageOver && stages.size() < 10) {
        play_stage();
        stages.push_back(word_present_stage);
    }
    EXPECT_EQ(stages, (std::vector<int32_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(word_present_scene_phase(word_match_phase), 3);
    word_present_submit_local(9);
    EXPECT_EQ(word_present_stage, kWordStageOver) << "no pick after the match";
}

TEST_F(WordMatchPresent, AFinishAfterTheAnimationShowsTheMatchOverAtOnce) {
    game.start(0b11);
    game.take();
    game.reveal({8, 8, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0});
    game.take();
    word_present_advance(18 * 6);  // reveal .. next round, then the prompt
    ASSERT_EQ(word_present_stage, kWordStageIdle);
    EXPECT_EQ(word_present_scene_phase(2), 2) << "the game still reveals";
    EXPECT_EQ(word_present_scene_phase(3), 2) << "a finish not yet taken";
    game.finish(0b11);
    game.take();
    EXPECT_EQ(word_present_stage, kWordStageOver);
}

TEST_F(WordMatchPresent, ANewGameInTheMiddleOfARevealStartsOver) {
    game.start(0b111);
    game.take();
    game.reveal({8, 8, 9, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0});
    game.take();
    word_present_advance(18 + 5);
    ASSERT_EQ(word_present_stage, kWordStageMatches);
    ASSERT_EQ(word_present_revealed[0], 8);
    word_present_submit_local(9);  // a pick pending from the old game

    game.start(0b111, 2);
    ASSERT_EQ(game.take(), 1);
    EXPECT_EQ(word_present_stage, kWordStagePrompt);
    EXPECT_EQ(word_present_reset_identity, 2);
    EXPECT_EQ(word_present_local_pending, 0);
    EXPECT_EQ(word_present_local_word, kNone);
    EXPECT_EQ(word_present_visible_reveal_count, 0);
    for (int32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(word_present_revealed[s], kNone) << s;
        EXPECT_EQ(word_present_scores[s], 0) << s;
    }
    // The old game's updates are refused from now on.
    word_match_reset_identity = 1;
    EXPECT_EQ(game.take(), 0);
}

TEST_F(WordMatchPresent, TheHostsTapPicksTheWordUnderItOnce) {
    selected_game = 6;
    game.start(0b11);
    game.take();
    // Between two cells of the top row, and between the rows: nothing.
    EXPECT_TRUE(app_host_release_party({1180, 400}));
    EXPECT_TRUE(app_host_release_party({900, 610}));
    EXPECT_EQ(word_present_stage, kWordStagePrompt);
    EXPECT_EQ(word_present_local_word, kNone);

    // On slot 4: its word is shown as the host's pick before the command's
    // answer (which the session gives).
    EXPECT_TRUE(app_host_release_party({900, 700}));
    EXPECT_EQ(word_present_stage, kWordStagePickSent);
    EXPECT_EQ(word_present_local_word, word_match_choice_id(4));
    EXPECT_EQ(word_match_choice_id(4), 1 * 6 + 5 + 1);

    // Once seat 0 has picked, a tap is not the game's.
    game.pick(0, 4);
    word_present_reset(0);
    EXPECT_FALSE(app_host_release_party({900, 700}));
    EXPECT_EQ(word_present_local_word, kNone);
}

using WordMatchWords = GuestCoreTest;

TEST_F(WordMatchWords, SlotsNameTheSameSixWordsInTheRoundsOrder) {
    using guest::text_key;
    word_match_prompt_id = 1, word_match_choice_rotation = 1;
    const int32_t ids[] = {8, 9, 10, 11, 12, 7};
    const uint32_t words[] = {text_key("Moon"), text_key("Star"), text_key("Wave"),
                              text_key("Leaf"), text_key("Fire"), text_key("Sun")};
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(word_match_choice_id(slot), ids[slot]) << slot;
        EXPECT_EQ(word_match_word_text_key(ids[slot]), words[slot]) << slot;
        EXPECT_EQ(word_match_word_text_key(ids[slot] + 6 * 7), words[slot]) << "any prompt's id, same word";
    }
    EXPECT_EQ(word_match_choice_id(-1), 0);
    EXPECT_EQ(word_match_choice_id(6), 0);
    // A rotation out of range (a restored image) still names a slot's word.
    word_match_choice_rotation = -5;
    EXPECT_EQ(word_match_choice_id(0), 8);

    EXPECT_EQ(word_match_prompt_text_key(0), text_key("Best pet"));
    EXPECT_EQ(word_match_prompt_text_key(9), text_key("Weekend"));
    EXPECT_EQ(word_match_prompt_text_key(10), text_key("Get ready"));
    EXPECT_EQ(word_match_prompt_text_key(-1), text_key("Get ready"));
}

}  // namespace
}  // namespace guest_test
