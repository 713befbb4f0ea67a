// Caption party's rules and seat view: submissions, votes and the clock's
// defaults played out as a table, the refused starts, the seeded deal and
// shuffle, the views and hashes (golden values computed outside the program),
// the clock tick by tick, and a seed at the top of the range.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/caption_party.h"
#include "guest/guest_literals.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kChooseTicks = 1200;
constexpr int32_t kVoteTicks = 900;
constexpr int32_t kResultTicks = 180;
constexpr int32_t kTopSeed = 2147483647;

template <size_t N>
std::vector<int32_t> first(const int32_t (&values)[N], int32_t count) {
    return std::vector<int32_t>(values, values + count);
}

std::vector<int32_t> view_words(int32_t from, int32_t count) {
    return std::vector<int32_t>(caption_party_snapshot_words + from, caption_party_snapshot_words + from + count);
}

std::string text_of(uint32_t key) {
    for (const guest::Literal &literal : guest::kLiterals) {
        if (literal.key == key) return std::string(literal.text, literal.length);
    }
    return "?";
}

uint32_t view_hash(int32_t seat, int32_t revision) {
    return static_cast<uint32_t>(caption_party_snapshot_hash(seat, revision));
}

uint32_t state_hash(void) {
    return static_cast<uint32_t>(caption_party_state_hash());
}

// Runs the clock one tick a call, as the session does; the last call's result.
int32_t run_clock(int32_t ticks) {
    int32_t result = 0;
    for (int32_t t = 0; t < ticks; ++t) result = caption_party_advance_clock(1, 0);
    return result;
}

class CaptionPartyRules : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        caption_party_reset();
    }
};

// A step of a played table row: a seat's card or vote with its result code,
// or the clock run a tick at a time with the last tick's result.
enum class Act { Card, Vote, Clock };
struct Step {
    Act act;
    int32_t seat, value, expected;
};
Step card(int32_t seat, int32_t position, int32_t expected = 0) {
    return {Act::Card, seat, position, expected};
}
Step vote(int32_t seat, int32_t entry, int32_t expected = 0) {
    return {Act::Vote, seat, entry, expected};
}
Step clock(int32_t ticks, int32_t expected = 1) {
    return {Act::Clock, -1, ticks, expected};
}

struct Played {
    const char *name;
    int32_t mask, count;
    std::vector<Step> steps;
    int32_t phase;
    std::vector<int32_t> entry_votes;  // entries 0..count-1; empty: not checked
    std::vector<int32_t> scores;       // seats 0..count-1
    int32_t winning_entries, winning_authors;
};

// Seed 1. Two seats: entries (4, seat 0), (19, seat 1) after positions 1 and
// 2. Three seats all playing position 0: entries (13, seat 1), (1, seat 0),
// (25, seat 2).
TEST_F(CaptionPartyRules, CardsVotesAndDefaults) {
    const Played cases[] = {
        {"card checks: 12, 3, 11, 6 in that order",
         3,
         2,
         {vote(0, 0, 12), card(2, 0, 3), card(-1, 9, 3), card(8, 0, 3), card(0, 4, 11), card(0, -1, 11), card(0, 1),
          card(0, 2, 6), card(0, 9, 11)},
         1,
         {},
         {0, 0},
         0,
         0},
        {"vote checks: 12, 3, 11, 6, 13; the own vote is retried",
         3,
         2,
         {card(0, 1), card(1, 2), card(0, 0, 12), vote(2, 1, 3), vote(0, 2, 11), vote(0, -1, 11), vote(0, 0, 13),
          vote(0, 1), vote(0, 1, 6), vote(0, 0, 6)},
         2,
         {},
         {0, 0},
         0,
         0},
        {"two seats vote for each other; both win",
         3,
         2,
         {card(0, 1), card(1, 2), vote(1, 0), vote(0, 1)},
         3,
         {1, 1},
         {1, 1},
         0b11,
         0b11},
        {"voting opens early only when all submitted",
         7,
         3,
         {card(0, 0), card(2, 0), clock(kChooseTicks - 1, 0), vote(0, 0, 12), clock(1), vote(0, 0)},
         2,
         {},
         {0, 0, 0},
         0,
         0},
        {"two seats without votes: one vote each, both win",
         3,
         2,
         {card(0, 1), card(1, 2), clock(kVoteTicks)},
         3,
         {1, 1},
         {1, 1},
         0b11,
         0b11},
        {"three silent seats: entry 0 gets two votes and wins alone",
         7,
         3,
         {card(0, 0), card(1, 0), card(2, 0), clock(kVoteTicks)},
         3,
         {2, 1, 0},
         {1, 2, 0},
         0b001,
         0b010},
        {"a seat that voted keeps its vote when the clock closes",
         7,
         3,
         {card(0, 0), card(1, 0), card(2, 0), vote(1, 2), clock(kVoteTicks)},
         3,
         {2, 0, 1},
         {0, 2, 1},
         0b001,
         0b010},
    };
    for (const Played &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(caption_party_start(1, c.mask, c.count), 1);
        for (const Step &step : c.steps) {
            if (step.act == Act::Clock) {
                EXPECT_EQ(run_clock(step.value), step.expected) << "clock " << step.value;
            } else if (step.act == Act::Card) {
                EXPECT_EQ(caption_party_submit(step.seat, step.value), step.expected)
                    << "card: seat " << step.seat << " position " << step.value;
            } else {
                EXPECT_EQ(caption_party_vote(step.seat, step.value), step.expected)
                    << "vote: seat " << step.seat << " entry " << step.value;
            }
        }
        EXPECT_EQ(caption_party_phase, c.phase);
        if (!c.entry_votes.empty()) {
            EXPECT_EQ(first(caption_party_entry_votes, c.count), c.entry_votes);
        }
        EXPECT_EQ(first(caption_party_scores, c.count), c.scores);
        EXPECT_EQ(caption_party_round_winning_entry_mask, c.winning_entries);
        EXPECT_EQ(caption_party_round_winning_author_mask, c.winning_authors);
        EXPECT_EQ(caption_party_submitted_count,
                  __builtin_popcount(static_cast<uint32_t>(caption_party_submitted_mask)));
        EXPECT_EQ(caption_party_voted_count, __builtin_popcount(static_cast<uint32_t>(caption_party_voted_mask)));
    }
}

TEST_F(CaptionPartyRules, RefusedStartsChangeNothing) {
    ASSERT_EQ(caption_party_start(9, 3, 2), 1);
    ASSERT_EQ(caption_party_submit(0, 2), 0);
    const struct {
        int32_t seed, mask, count;
    } refused[] = {{1, 0x103, 2}, {1, 3, 3}, {0, 3, 2}, {-4, 3, 2}, {1, -1, 8}, {1, 1, 1}, {1, 0x1FF, 9}};
    for (const auto &r : refused) {
        EXPECT_EQ(caption_party_start(r.seed, r.mask, r.count), 0) << r.seed << " " << r.mask << " " << r.count;
    }
    EXPECT_EQ(caption_party_seed, 9);
    EXPECT_EQ(caption_party_active_mask, 3);
    EXPECT_EQ(caption_party_submitted_mask, 1);
    EXPECT_EQ(caption_party_choice[0], 2);
}

// A three-seat game with seats 1, 4 and 6: the deal by rank among the
// playing seats, idle seats' hands -1, and a reset back to idle.
TEST_F(CaptionPartyRules, DealsByRankAndResetsToIdle) {
    ASSERT_EQ(caption_party_start(1, 0b1010010, 3), 1);
    EXPECT_EQ(first(caption_party_hand_cards, 32),
              (std::vector<int32_t>{-1, -1, -1, -1, 1,  4,  7,  10, -1, -1, -1, -1, -1, -1, -1, -1,
                                    13, 16, 19, 22, -1, -1, -1, -1, 25, 28, 31, 2,  -1, -1, -1, -1}));
    ASSERT_EQ(caption_party_submit(4, 3), 0);
    caption_party_reset();
    EXPECT_EQ(caption_party_phase, 0);
    EXPECT_EQ(caption_party_prompt_id, -1);
    EXPECT_EQ(first(caption_party_hand_cards, 32), std::vector<int32_t>(32, -1));
    EXPECT_EQ(first(caption_party_choice, 8), std::vector<int32_t>(8, -1));
    EXPECT_EQ(first(caption_party_entry_card, 8), std::vector<int32_t>(8, -1));
    EXPECT_EQ(caption_party_submitted_mask, 0);
    EXPECT_EQ(caption_party_active[4], 0);
}

// Seed 1, seats 0 and 1, revision by revision as the golden run had it:
// the start (1), both cards (5), the own vote refused and the other accepted,
// the clock closing voting (9).
TEST_F(CaptionPartyRules, SeedOneViewsAndHashes) {
    ASSERT_EQ(caption_party_start(1, 3, 2), 1);
    EXPECT_EQ(first(caption_party_hand_cards, 8), (std::vector<int32_t>{1, 4, 7, 10, 13, 16, 19, 22}));
    EXPECT_EQ(caption_party_prompt_id, 1);
    EXPECT_EQ(state_hash(), 0xc3c9eda9u);
    ASSERT_EQ(caption_build_snapshot(0), 64);
    EXPECT_EQ(caption_party_snapshot_word_count, 64);
    EXPECT_EQ(view_words(0, 18), (std::vector<int32_t>{1, 1, 0, 3, 2, 1, 3, 1, 20, 0, 0, -1, -1, 0, -1, 0, 0, 0}));
    EXPECT_EQ(view_words(26, 4), (std::vector<int32_t>{1, 4, 7, 10}));
    EXPECT_EQ(view_words(30, 16), std::vector<int32_t>(16, -1));
    EXPECT_EQ(view_words(46, 18), std::vector<int32_t>(18, 0));
    EXPECT_EQ(view_hash(0, 1), 0x4f621fa1u);

    ASSERT_EQ(caption_party_submit(0, 1), 0);
    ASSERT_EQ(caption_party_submit(1, 2), 0);
    EXPECT_EQ(caption_party_phase, 2);
    EXPECT_EQ(first(caption_party_entry_card, 2), (std::vector<int32_t>{4, 19}));
    EXPECT_EQ(first(caption_party_entry_author, 2), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(caption_build_snapshot(0), 64);
    EXPECT_EQ(view_words(11, 4), (std::vector<int32_t>{1, -1, 2, 0}));
    EXPECT_EQ(view_words(30, 2), (std::vector<int32_t>{4, 19}));
    EXPECT_EQ(view_words(38, 8), std::vector<int32_t>(8, -1));  // no authors while voting
    EXPECT_EQ(view_hash(0, 5), 0x8c7b7574u);
    EXPECT_EQ(state_hash(), 0x7fd1d5b5u);

    EXPECT_EQ(caption_party_vote(0, 0), 13);
    EXPECT_EQ(caption_party_vote(0, 1), 0);
    EXPECT_EQ(run_clock(kVoteTicks), 1);
    ASSERT_EQ(caption_build_snapshot(1), 64);
    EXPECT_EQ(view_words(1, 1), (std::vector<int32_t>{3}));
    EXPECT_EQ(view_words(12, 6), (std::vector<int32_t>{0, 2, 1, 0, 3, 3}));
    EXPECT_EQ(view_words(18, 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(view_words(38, 2), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(view_words(46, 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(view_hash(1, 9), 0x0e27c0f0u);
    EXPECT_EQ(state_hash(), 0x3fce8e02u);
}

// The next round's choosing view shows nothing of the last round's
// captions; two seats' views of one state differ in what is each seat's own.
TEST_F(CaptionPartyRules, ViewsHideWhatASeatMustNotKnow) {
    ASSERT_EQ(caption_party_start(1, 7, 3), 1);
    ASSERT_EQ(caption_party_submit(0, 0), 0);
    ASSERT_EQ(caption_party_submit(1, 1), 0);
    ASSERT_EQ(caption_party_submit(2, 2), 0);
    ASSERT_EQ(caption_party_vote(0, 2), 0);
    ASSERT_EQ(caption_build_snapshot(0), 64);
    std::vector<int32_t> seat0 = view_words(0, 64);
    ASSERT_EQ(caption_build_snapshot(1), 64);
    std::vector<int32_t> seat1 = view_words(0, 64);
    for (int32_t word : {2, 11, 12, 14, 26, 27, 28, 29}) EXPECT_NE(seat0[word], seat1[word]) << word;

    EXPECT_EQ(run_clock(kVoteTicks + kResultTicks), 1);
    EXPECT_EQ(caption_party_round_index, 1);
    ASSERT_EQ(caption_build_snapshot(2), 64);
    EXPECT_EQ(view_words(5, 1), (std::vector<int32_t>{2}));
    EXPECT_EQ(view_words(13, 5), (std::vector<int32_t>{0, -1, 0, 0, 0}));
    EXPECT_EQ(view_words(30, 16), std::vector<int32_t>(16, -1));
    EXPECT_EQ(view_words(46, 8), std::vector<int32_t>(8, 0));

    for (int32_t seat : {3, 7, -1, 8}) {
        EXPECT_EQ(caption_build_snapshot(seat), 0) << seat;
        EXPECT_EQ(caption_party_snapshot_word_count, 0);
        EXPECT_EQ(view_words(0, 64), std::vector<int32_t>(64, 0));
    }
}

// Three rounds of 38 seconds: the game ends on tick 6,840; nobody plays, so
// each round both captions get the other seat's default vote and both seats
// end on 3, a shared win.
TEST_F(CaptionPartyRules, AGameNobodyPlaysEndsAfter6840Ticks) {
    ASSERT_EQ(caption_party_start(5, 3, 2), 1);
    run_clock(kChooseTicks - 1);
    EXPECT_EQ(caption_party_remaining_seconds, 1);
    EXPECT_EQ(caption_party_phase, 1);
    EXPECT_EQ(caption_party_advance_clock(1, 0), 1);
    EXPECT_EQ(caption_party_phase, 2);
    EXPECT_EQ(caption_party_remaining_seconds, 15);
    run_clock(6840 - kChooseTicks - 1);
    EXPECT_EQ(caption_party_phase, 3);
    EXPECT_EQ(caption_party_round_index, 2);
    EXPECT_EQ(caption_party_winners_mask, 0);
    EXPECT_EQ(caption_party_advance_clock(1, 0), 1);
    EXPECT_EQ(caption_party_phase, 4);
    EXPECT_EQ(caption_party_remaining_seconds, 0);
    EXPECT_EQ(first(caption_party_scores, 2), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(caption_party_winners_mask, 3);
    EXPECT_EQ(caption_party_advance_clock(600, 0), 0);  // a finished game stands still
    EXPECT_EQ(caption_party_submit(0, 0), 12);
    EXPECT_EQ(caption_party_vote(0, 0), 12);
}

// Seed 1, three seats, the default cards in round 1: position
// (seat + seed + round) mod 4.
TEST_F(CaptionPartyRules, DefaultCardsComeFromTheSeatsOwnHand) {
    ASSERT_EQ(caption_party_start(1, 7, 3), 1);
    ASSERT_EQ(run_clock(kChooseTicks + kVoteTicks + kResultTicks), 1);
    ASSERT_EQ(caption_party_round_index, 1);
    ASSERT_EQ(caption_party_submit(1, 3), 0);
    ASSERT_EQ(run_clock(kChooseTicks), 1);
    EXPECT_EQ(first(caption_party_choice, 3), (std::vector<int32_t>{2, 3, 0}));
    std::multiset<int32_t> played(caption_party_entry_card, caption_party_entry_card + 3);
    EXPECT_EQ(played, (std::multiset<int32_t>{caption_party_hand_cards[2], caption_party_hand_cards[7],
                                              caption_party_hand_cards[8]}));
    EXPECT_EQ(caption_party_entry_card[3], -1);
    EXPECT_EQ(caption_party_entry_author[3], -1);
}

// The prompts' two lines and the answer cards; ids outside their ranges
// show the last prompt and the first card.
TEST_F(CaptionPartyRules, PromptAndCardTexts) {
    EXPECT_EQ(text_of(caption_prompt_opening_key(1)), "Last photo");
    EXPECT_EQ(text_of(caption_prompt_ending_key(1)), "before trouble");
    EXPECT_EQ(text_of(caption_prompt_opening_key(11)), "Winning team");
    for (int32_t id : {-1, 12}) {
        EXPECT_EQ(text_of(caption_prompt_opening_key(id)), "Winning team") << id;
        EXPECT_EQ(text_of(caption_prompt_ending_key(id)), "strategy") << id;
    }
    EXPECT_EQ(text_of(caption_answer_text_key(4)), "Almost pro");
    EXPECT_EQ(text_of(caption_answer_text_key(31)), "Surprisingly legal");
    EXPECT_EQ(text_of(caption_answer_text_key(32)), "Plot twist");
    EXPECT_EQ(text_of(caption_answer_text_key(-1)), "Plot twist");
}

class CaptionPartyClock : public CaptionPartyRules {};

// One call counts at most a minute, and a phase begins with its accumulator
// at 0: 7,200 ticks are 60 seconds, round 0 (38 s) and 22 s of round 1.
TEST_F(CaptionPartyClock, OneLongCallCountsAMinute) {
    ASSERT_EQ(caption_party_start(1, 3, 2), 1);
    EXPECT_EQ(caption_party_advance_clock(7200, 0), 1);
    EXPECT_EQ(caption_party_round_index, 1);
    EXPECT_EQ(caption_party_phase, 2);
    EXPECT_EQ(caption_party_remaining_seconds, 13);
    EXPECT_EQ(caption_party_tick_accumulator, 0);
}

TEST_F(CaptionPartyClock, HeldZeroOrIdleChangesNothing) {
    EXPECT_EQ(caption_party_advance_clock(600, 0), 0);  // no game
    ASSERT_EQ(caption_party_start(1, 3, 2), 1);
    EXPECT_EQ(caption_party_advance_clock(600, 1), 0);
    EXPECT_EQ(caption_party_advance_clock(0, 0), 0);
    EXPECT_EQ(caption_party_advance_clock(-60, 0), 0);
    EXPECT_EQ(caption_party_advance_clock(59, 0), 0);
    EXPECT_EQ(caption_party_remaining_seconds, 20);
    EXPECT_EQ(caption_party_tick_accumulator, 59);
    EXPECT_EQ(caption_party_advance_clock(1, 0), 1);
    EXPECT_EQ(caption_party_remaining_seconds, 19);
    // A restored accumulator outside 0..59 counts as 0.
    caption_party_tick_accumulator = 1000;
    EXPECT_EQ(caption_party_advance_clock(59, 0), 0);
    EXPECT_EQ(caption_party_remaining_seconds, 19);
}

// The largest seed: the seeded sums are taken whole, so the prompts are 7, 2
// and 9, every round deals eight different cards, and the default positions
// stay in the seat's hand.
TEST_F(CaptionPartyRules, TheLargestSeedKeepsEveryValueInRange) {
    ASSERT_EQ(caption_party_start(kTopSeed, 3, 2), 1);
    EXPECT_EQ(first(caption_party_hand_cards, 4), (std::vector<int32_t>{31, 30, 29, 28}));
    std::vector<int32_t> prompts;
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(caption_party_round_index, round);
        prompts.push_back(caption_party_prompt_id);
        std::set<int32_t> cards(caption_party_hand_cards, caption_party_hand_cards + 8);
        EXPECT_EQ(cards.size(), 8u);
        EXPECT_GE(*cards.begin(), 0);
        EXPECT_LE(*cards.rbegin(), 31);
        ASSERT_EQ(run_clock(kChooseTicks), 1);  // both seats get default cards
        for (int32_t seat = 0; seat < 2; ++seat) {
            int32_t position = static_cast<int32_t>((int64_t{kTopSeed} + seat + round) % 4);
            EXPECT_EQ(caption_party_choice[seat], position) << seat;
        }
        std::multiset<int32_t> played(caption_party_entry_card, caption_party_entry_card + 2);
        EXPECT_EQ(played, (std::multiset<int32_t>{caption_party_hand_cards[caption_party_choice[0]],
                                                  caption_party_hand_cards[4 + caption_party_choice[1]]}));
        ASSERT_EQ(run_clock(kVoteTicks + kResultTicks), 1);
    }
    EXPECT_EQ(prompts, (std::vector<int32_t>{7, 2, 9}));
    EXPECT_EQ(caption_party_phase, 4);
}

}  // namespace
}  // namespace guest_test
