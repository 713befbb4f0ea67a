// Word match's rules and seat view: picks, reveals and scores played out as
// a table, the refused starts, the seeded prompt and word orders and the
// view hashes (golden values computed outside the program), and the round
// clock tick by tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_literals.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kRevealTicks = 180;
constexpr int32_t kPickTicks = 1200;

std::string text_of(uint32_t key) {
    for (const guest::Literal &literal : guest::kLiterals) {
        if (literal.key == key) return std::string(literal.text, literal.length);
    }
    return "?";
}

std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(word_match_snapshot_words + first, word_match_snapshot_words + first + count);
}

template <size_t N>
std::vector<int32_t> seats_of(const int32_t (&values)[N], int32_t count) {
    return std::vector<int32_t>(values, values + count);
}

class WordMatchRules : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        word_match_reset();
    }
};

// A step of a played table row: a seat's pick with its result code, or the
// clock run one tick at a time (seat kClock) with the last tick's result.
constexpr int32_t kClock = -100;
struct Step {
    int32_t seat, slot_or_ticks, expected;
};

Step pick(int32_t seat, int32_t slot, int32_t expected = 0) {
    return {seat, slot, expected};
}
Step clock(int32_t ticks, int32_t expected = 1) {
    return {kClock, ticks, expected};
}

struct Played {
    const char *name;
    int32_t mask, count;
    std::vector<Step> steps;
    int32_t phase;
    std::vector<int32_t> scores;    // seats 0..count-1
    std::vector<int32_t> revealed;  // choice ids, seats 0..count-1; empty: not checked
    int32_t winners;
};

// Seed 1's first round shows ids 8, 9, 10, 11, 12, 7 in slots 0..5.
TEST_F(WordMatchRules, PicksRevealsAndScores) {
    // Five rounds to the end with totals 4, 4, 2: everyone matches once, the
    // first two seats twice more.
    std::vector<Step> whole_game = {pick(0, 0), pick(1, 0), pick(2, 0), clock(kRevealTicks),
                                    pick(0, 1), pick(1, 1), pick(2, 2), clock(kRevealTicks),
                                    pick(0, 3), pick(2, 4), pick(1, 3), clock(kRevealTicks),
                                    pick(0, 0), pick(1, 1), pick(2, 2), clock(kRevealTicks),
                                    pick(2, 5), pick(1, 4), pick(0, 3), clock(kRevealTicks)};
    const Played cases[] = {
        {"three the same", 7, 3, {pick(0, 2), pick(1, 2), pick(2, 2)}, 2, {2, 2, 2}, {10, 10, 10}, 0},
        {"A, A, B", 7, 3, {pick(0, 1), pick(1, 1), pick(2, 4)}, 2, {1, 1, 0}, {9, 9, 12}, 0},
        {"silent till the timer", 7, 3, {pick(0, 3), pick(1, 3), clock(kPickTicks - 1, 0), clock(1)}, 2, {1, 1, 0},
         {11, 11, -1}, 0},
        {"a lone pick scores nothing", 3, 2, {pick(1, 5), clock(kPickTicks)}, 2, {0, 0}, {-1, 7}, 0},
        {"the last pick reveals, a later one is 12",
         3,
         2,
         {pick(0, 0), pick(1, 5), pick(0, 1, 12)},
         2,
         {0, 0},
         {8, 7},
         0},
        {"seat 3 not playing", 7, 3, {pick(3, 0, 3), pick(-1, 0, 3), pick(8, 0, 3)}, 1, {0, 0, 0}, {}, 0},
        {"slots outside 0..5", 7, 3, {pick(0, 6, 11), pick(0, -1, 11), pick(0, 5)}, 1, {0, 0, 0}, {}, 0},
        {"a second pick", 7, 3, {pick(0, 1), pick(0, 2, 6), pick(0, 1, 6)}, 1, {0, 0, 0}, {}, 0},
        {"totals 4, 4, 2: both top seats win", 7, 3, whole_game, 3, {4, 4, 2}, {37, 38, 39}, 0b011},
        {"seats 2 and 5 playing", 0b100100, 2, {pick(0, 0, 3), pick(5, 2), pick(2, 2)}, 2, {0, 0, 1, 0, 0, 1}, {}, 0},
    };
    for (const Played &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(word_match_start(1, c.mask, c.count), 1);
        for (const Step &step : c.steps) {
            if (step.seat == kClock) {
                int32_t result = 0;
                for (int32_t t = 0; t < step.slot_or_ticks; ++t) result = word_match_advance_clock(1, 0);
                EXPECT_EQ(result, step.expected) << "clock " << step.slot_or_ticks;
            } else {
                EXPECT_EQ(word_match_submit(step.seat, step.slot_or_ticks), step.expected)
                    << "seat " << step.seat << " slot " << step.slot_or_ticks;
            }
        }
        EXPECT_EQ(word_match_phase, c.phase);
        int32_t seats = static_cast<int32_t>(c.scores.size());
        EXPECT_EQ(seats_of(word_match_scores, seats), c.scores);
        if (!c.revealed.empty()) {
            EXPECT_EQ(seats_of(word_match_revealed_choice, seats), c.revealed);
            EXPECT_EQ(seats_of(word_match_last_reveal_words, seats), c.revealed);
        }
        EXPECT_EQ(word_match_winners_mask, c.winners);
        EXPECT_EQ(word_match_submitted_count, __builtin_popcount(static_cast<uint32_t>(word_match_submitted_mask)));
    }
}

// A pick that completes the round reveals in the same command: the counts,
// the reveal's round and mask, and the reveal timer.
TEST_F(WordMatchRules, TheCompletingPickRevealsAtOnce) {
    ASSERT_EQ(word_match_start(1, 7, 3), 1);
    ASSERT_EQ(word_match_submit(2, 4), 0);
    ASSERT_EQ(word_match_submit(0, 4), 0);
    EXPECT_EQ(word_match_phase, 1);
    EXPECT_EQ(word_match_reveal_sequence, 0);
    EXPECT_EQ(word_match_revealed_choice[0], -1);
    ASSERT_EQ(word_match_submit(1, 0), 0);
    EXPECT_EQ(word_match_phase, 2);
    EXPECT_EQ(seats_of(word_match_choice_counts, 6), (std::vector<int32_t>{1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(word_match_reveal_sequence, 1);
    EXPECT_EQ(word_match_last_reveal_round, 1);
    EXPECT_EQ(word_match_last_reveal_submitted_mask, 7);
    EXPECT_EQ(word_match_reveal_seconds, 3);
    EXPECT_EQ(word_match_remaining_seconds, 0);
    EXPECT_EQ(word_match_revealed_choice[3], -1);  // not playing
}

TEST_F(WordMatchRules, RefusedStartsChangeNothing) {
    ASSERT_EQ(word_match_start(9, 3, 2), 1);
    ASSERT_EQ(word_match_submit(0, 2), 0);
    const struct {
        int32_t seed, mask, count;
    } refused[] = {{1, 0x103, 2}, {1, 3, 3}, {0, 3, 2}, {-4, 3, 2}, {1, -1, 8}, {1, 1, 1}, {1, 0x1FF, 9}};
    for (const auto &r : refused) {
        EXPECT_EQ(word_match_start(r.seed, r.mask, r.count), 0) << r.seed << " " << r.mask << " " << r.count;
    }
    EXPECT_EQ(word_match_seed, 9);
    EXPECT_EQ(word_match_active_mask, 3);
    EXPECT_EQ(word_match_submitted_mask, 1);
    EXPECT_EQ(word_match_reset_identity, 1);
}

// Two starts in a row count the identity on; a reset between makes it 1.
TEST_F(WordMatchRules, StartsCountTheIdentityAndAResetRestartsIt) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    ASSERT_EQ(word_match_submit(0, 1), 0);
    ASSERT_EQ(word_match_submit(1, 1), 0);
    ASSERT_EQ(word_match_start(2, 3, 2), 1);
    EXPECT_EQ(word_match_reset_identity, 2);
    EXPECT_EQ(word_match_scores[0], 0);  // a new game scores from 0
    EXPECT_EQ(word_match_reveal_sequence, 0);
    EXPECT_EQ(word_match_last_reveal_words[0], -1);
    word_match_reset_identity = 2147483647;
    ASSERT_EQ(word_match_start(2, 3, 2), 1);
    EXPECT_EQ(word_match_reset_identity, 1);  // wraps to 1, never 0 or below
    word_match_reset();
    EXPECT_EQ(word_match_prompt_id, -1);
    EXPECT_EQ(word_match_phase, 0);
    ASSERT_EQ(word_match_start(2, 3, 2), 1);
    EXPECT_EQ(word_match_reset_identity, 1);
}

// Seed 1: the prompt order, each round's rotation, and round 0's choice ids
// and the words they name.
TEST_F(WordMatchRules, SeedOneOrdersPromptsAndWords) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(word_match_prompt_order, word_match_prompt_order + 10),
              (std::vector<int32_t>{1, 3, 2, 9, 6, 7, 5, 4, 8, 0}));
    std::vector<int32_t> ids;
    for (int32_t slot = 0; slot < 6; ++slot) ids.push_back(word_match_choice_id(slot));
    EXPECT_EQ(ids, (std::vector<int32_t>{8, 9, 10, 11, 12, 7}));
    std::vector<std::string> words;
    for (int32_t id : ids) words.push_back(text_of(word_match_word_text_key(id)));
    EXPECT_EQ(words, (std::vector<std::string>{"Moon", "Star", "Wave", "Leaf", "Fire", "Sun"}));
    EXPECT_EQ(text_of(word_match_prompt_text_key(word_match_prompt_id)), "Rainy day");
    EXPECT_EQ(text_of(word_match_prompt_text_key(10)), "Get ready");
    EXPECT_EQ(text_of(word_match_prompt_text_key(-1)), "Get ready");
    EXPECT_EQ(word_match_choice_id(6), 0);
    EXPECT_EQ(word_match_choice_id(-1), 0);

    std::vector<int32_t> prompts, rotations;
    for (int32_t round = 0; round < 5; ++round) {
        ASSERT_EQ(word_match_round_index, round);
        prompts.push_back(word_match_prompt_id);
        rotations.push_back(word_match_choice_rotation);
        ASSERT_EQ(word_match_submit(0, 0), 0);
        ASSERT_EQ(word_match_submit(1, 0), 0);
        ASSERT_EQ(word_match_advance_clock(kRevealTicks, 0), 1);
    }
    EXPECT_EQ(prompts, (std::vector<int32_t>{1, 3, 2, 9, 6}));
    EXPECT_EQ(rotations, (std::vector<int32_t>{1, 2, 5, 4, 3}));
    EXPECT_EQ(word_match_phase, 3);
    EXPECT_EQ(word_match_scores[0], 5);
}

// Seed 1, seats 0 and 1: the views as the room sends them, revision by
// revision, with their hashes.
TEST_F(WordMatchRules, SeedOneViewsAndHashes) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    ASSERT_EQ(word_match_view_for_seat(0), 49);
    EXPECT_EQ(word_match_snapshot_word_count, 49);
    std::vector<int32_t> head = {2, 1, 0, 3, 2, 1, 5, 1, 20, 0, 0, -1, 8, 9, 10, 11, 12, 7};
    EXPECT_EQ(view_words(0, 18), head);
    EXPECT_EQ(view_words(36, 4), (std::vector<int32_t>{1, 0, 0, 0}));
    // Word 48: no seat's phone has gone; the rest stay 0.
    EXPECT_EQ(view_words(48, 16), std::vector<int32_t>(16, 0));
    EXPECT_EQ(static_cast<uint32_t>(word_match_snapshot_hash(0, 1)), 0xa73a008au);

    ASSERT_EQ(word_match_submit(1, 0), 0);
    ASSERT_EQ(word_match_view_for_seat(1), 49);
    EXPECT_EQ(word_match_snapshot_words[11], 8);
    EXPECT_EQ(view_words(26, 8), std::vector<int32_t>(8, -1));
    EXPECT_EQ(static_cast<uint32_t>(word_match_snapshot_hash(1, 2)), 0x311a9281u);
    // Seat 0 sees that seat 1 picked, not what.
    ASSERT_EQ(word_match_view_for_seat(0), 49);
    EXPECT_EQ(word_match_snapshot_words[9], 2);
    EXPECT_EQ(word_match_snapshot_words[11], -1);
    EXPECT_EQ(view_words(26, 8), std::vector<int32_t>(8, -1));

    ASSERT_EQ(word_match_submit(0, 0), 0);
    ASSERT_EQ(word_match_view_for_seat(0), 49);
    EXPECT_EQ(view_words(18, 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(view_words(26, 8), (std::vector<int32_t>{8, 8, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(view_words(37, 3), (std::vector<int32_t>{1, 1, 3}));
    EXPECT_EQ(static_cast<uint32_t>(word_match_snapshot_hash(0, 3)), 0xce08a73bu);

    // The next round hides the new picks again but keeps the last reveal.
    ASSERT_EQ(word_match_advance_clock(kRevealTicks, 0), 1);
    ASSERT_EQ(word_match_submit(1, 4), 0);
    ASSERT_EQ(word_match_view_for_seat(1), 49);
    EXPECT_EQ(word_match_snapshot_words[5], 2);
    EXPECT_EQ(word_match_snapshot_words[11], word_match_choice_id(4));
    EXPECT_EQ(view_words(26, 8), std::vector<int32_t>(8, -1));
    EXPECT_EQ(view_words(40, 8), (std::vector<int32_t>{8, 8, -1, -1, -1, -1, -1, -1}));
}

TEST_F(WordMatchRules, OnlyPlayingSeatsGetAView) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    ASSERT_EQ(word_match_view_for_seat(0), 49);
    for (int32_t seat : {2, 7, -1, 8}) {
        EXPECT_EQ(word_match_view_for_seat(seat), 0) << seat;
        EXPECT_EQ(word_match_snapshot_word_count, 0);
        EXPECT_EQ(view_words(0, 49), std::vector<int32_t>(49, 0));
    }
}

class WordMatchClock : public WordMatchRules {};

// One tick per call, as the session steps it: the pick timer runs out 1,200
// ticks into the round, the next round starts 180 ticks after the reveal.
TEST_F(WordMatchClock, RevealAndNextRoundOnTheTick) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    int32_t changes = 0;
    for (int32_t t = 1; t < kPickTicks; ++t) changes += word_match_advance_clock(1, 0);
    EXPECT_EQ(changes, 19);  // one a second
    EXPECT_EQ(word_match_phase, 1);
    EXPECT_EQ(word_match_remaining_seconds, 1);
    EXPECT_EQ(word_match_advance_clock(1, 0), 1);
    EXPECT_EQ(word_match_phase, 2);
    EXPECT_EQ(word_match_reveal_seconds, 3);
    for (int32_t t = 1; t < kRevealTicks; ++t) word_match_advance_clock(1, 0);
    EXPECT_EQ(word_match_phase, 2);
    EXPECT_EQ(word_match_round_index, 0);
    EXPECT_EQ(word_match_advance_clock(1, 0), 1);
    EXPECT_EQ(word_match_phase, 1);
    EXPECT_EQ(word_match_round_index, 1);
    EXPECT_EQ(word_match_remaining_seconds, 20);
}

// A pick mid-second reveals at once; the accumulator runs on, so the first
// reveal second is what is left of the current one.
TEST_F(WordMatchClock, ARevealMidSecondEndsOnTheSecondsBeat) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    ASSERT_EQ(word_match_advance_clock(40, 0), 0);
    ASSERT_EQ(word_match_submit(0, 1), 0);
    ASSERT_EQ(word_match_submit(1, 2), 0);
    EXPECT_EQ(word_match_advance_clock(19, 0), 0);
    EXPECT_EQ(word_match_advance_clock(1, 0), 1);
    EXPECT_EQ(word_match_reveal_seconds, 2);
    EXPECT_EQ(word_match_advance_clock(120, 0), 1);
    EXPECT_EQ(word_match_round_index, 1);
}

// One call counts at most a minute: 7,200 ticks are 60 seconds, which is
// round 0 (23 s), round 1 (23 s) and 14 s of round 2.
TEST_F(WordMatchClock, OneLongCallCountsAMinute) {
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    EXPECT_EQ(word_match_advance_clock(7200, 0), 1);
    EXPECT_EQ(word_match_round_index, 2);
    EXPECT_EQ(word_match_phase, 1);
    EXPECT_EQ(word_match_remaining_seconds, 6);
    EXPECT_EQ(word_match_reveal_sequence, 2);
    EXPECT_EQ(word_match_tick_accumulator, 0);
}

// Five rounds of 23 seconds: the game ends on tick 6,900, a draw at 0.
TEST_F(WordMatchClock, AGameNobodyPlaysEndsAfter6900Ticks) {
    ASSERT_EQ(word_match_start(5, 3, 2), 1);
    for (int32_t t = 1; t < 6900; ++t) word_match_advance_clock(1, 0);
    EXPECT_EQ(word_match_phase, 2);
    EXPECT_EQ(word_match_round_index, 4);
    EXPECT_EQ(word_match_winners_mask, 0);
    EXPECT_EQ(word_match_advance_clock(1, 0), 1);
    EXPECT_EQ(word_match_phase, 3);
    EXPECT_EQ(word_match_winners_mask, 3);
    EXPECT_EQ(word_match_reveal_seconds, 0);
    EXPECT_EQ(word_match_reveal_sequence, 5);
    EXPECT_EQ(word_match_last_reveal_round, 5);
    EXPECT_EQ(word_match_advance_clock(600, 0), 0);  // a finished game stands still
    EXPECT_EQ(word_match_submit(0, 0), 12);
}

TEST_F(WordMatchClock, HeldZeroOrIdleChangesNothing) {
    EXPECT_EQ(word_match_advance_clock(600, 0), 0);  // no game
    ASSERT_EQ(word_match_start(1, 3, 2), 1);
    EXPECT_EQ(word_match_advance_clock(600, 1), 0);
    EXPECT_EQ(word_match_advance_clock(0, 0), 0);
    EXPECT_EQ(word_match_advance_clock(-60, 0), 0);
    EXPECT_EQ(word_match_remaining_seconds, 20);
    EXPECT_EQ(word_match_tick_accumulator, 0);
}

TEST_F(WordMatchRules, RandomBelowKeepsTheWholeState) {
    word_match_rng = 1;
    EXPECT_EQ(word_match_random_below(0), 0);
    EXPECT_EQ(word_match_rng, 1);  // no draw for n <= 0
    EXPECT_EQ(word_match_random_below(1000), 1103527590 % 1000);
    EXPECT_EQ(word_match_rng, 1103527590);
    // A negative state gives its magnitude; the one without a magnitude, 0.
    word_match_rng = static_cast<int32_t>(0x7c77a683u);  // its next state is INT32_MIN
    EXPECT_EQ(word_match_random_below(7), 0);
    EXPECT_EQ(word_match_rng, INT32_MIN);
}

}  // namespace
}  // namespace guest_test
