// Sketch guess's rules and seat view: points, guesses, reveals and scores
// played out as a table, the refused starts, the seeded artists, groups and
// words (a seed at the top of the range among them), the packed points, the
// views and the state hash (golden values computed outside the program),
// and the clock's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_literals.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kDrawTicks = 1200;
constexpr int32_t kRevealTicks = 180;
constexpr int32_t kTopSeed = 2147483647;

std::string text_of(uint32_t key) {
    for (const guest::Literal &literal : guest::kLiterals) {
        if (literal.key == key) return std::string(literal.text, literal.length);
    }
    return "?";
}

template <size_t N>
std::vector<int32_t> first(const int32_t (&values)[N], int32_t count) {
    return std::vector<int32_t>(values, values + count);
}

// Runs the clock one tick a call, as the session does; the last call's result.
int32_t run_clock(int32_t ticks) {
    int32_t result = 0;
    for (int32_t t = 0; t < ticks; ++t) result = sketch_guess_advance_clock(1, 0);
    return result;
}

uint32_t state_hash(void) {
    return static_cast<uint32_t>(sketch_guess_state_hash());
}

class SketchGuessRules : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        sketch_guess_reset();
    }
};

// A step of a played table row: a stroke point or a guess with its result
// code, the clock run a tick at a time with the last tick's result, or a
// check of the phase.
enum class Act { Point, Guess, Clock, Phase };
struct Step {
    Act act;
    int32_t seat, a, b, expected;
};
Step point(int32_t seat, int32_t coord, int32_t pen, int32_t expected = 0) {
    return {Act::Point, seat, coord, pen, expected};
}
Step guess(int32_t seat, int32_t choice, int32_t expected = 0) {
    return {Act::Guess, seat, choice, 0, expected};
}
Step clock(int32_t ticks, int32_t expected = 1) {
    return {Act::Clock, -1, ticks, 0, expected};
}
Step phase_is(int32_t phase) {
    return {Act::Phase, -1, 0, 0, phase};
}

// The round's 78 points, the first a stroke start.
std::vector<Step> full_drawing(int32_t seat) {
    std::vector<Step> steps;
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) steps.push_back(point(seat, k, k == 0 ? 1 : 0));
    return steps;
}

struct Played {
    const char *name;
    int32_t seed, mask, count;
    std::vector<Step> steps;
    int32_t phase;
    std::vector<int32_t> scores;  // seats 0..count-1
    int32_t correct_guessers, winners;
};

// Seed 794, seats 0-1: seat 0 draws "Fish" (group 0, choice 2), then seat 1
// draws choice 5 of group 1. Seed 3, seats 0-2: seat 0 draws choice 3.
// Seed 4, seats 0-3: seat 0 draws choice 4. Seed 1, seats 0 and 2: seat 2
// draws first.
TEST_F(SketchGuessRules, PointsGuessesRevealsAndScores) {
    std::vector<Step> point_checks = {point(1, 5, 1, 4), point(0, 768, 1, 11), point(0, -1, 0, 11), point(0, 5, 2, 11),
                                      point(0, 5, -1, 11)};
    for (const Step &step : full_drawing(0)) point_checks.push_back(step);
    for (const Step &step : {point(0, 5, 0, 8), guess(1, 2), point(0, 5, 1, 12)}) point_checks.push_back(step);
    const Played cases[] = {
        {"point checks: 4 a guesser, 11 out of range, 8 the 79th, 12 after the reveal",
         794,
         0b11,
         2,
         point_checks,
         2,
         {1, 2},
         0b10,
         0},
        {"guess checks: 3 not playing, 4 the artist, 11 out of range, 6 a second guess",
         3,
         0b111,
         3,
         {guess(3, 0, 3), guess(9, 0, 3), guess(-1, 0, 3), guess(0, 0, 4), guess(1, 6, 11), guess(1, -1, 11),
          guess(1, 3), guess(1, 3, 6), guess(1, 2, 6), phase_is(1), guess(2, 1), phase_is(2), guess(2, 3, 12)},
         2,
         {1, 2, 0},
         0b010,
         0},
        {"three right guesses give the artist 3",
         4,
         0b1111,
         4,
         {guess(1, 4), guess(2, 4), phase_is(1), guess(3, 4)},
         2,
         {3, 2, 2, 2},
         0b1110,
         0},
        {"the timer reveals at 1,200 ticks with no guesses; the next round 180 later",
         794,
         0b11,
         2,
         {clock(kDrawTicks - 1, 0), phase_is(1), clock(1), phase_is(2), guess(1, 2, 12), clock(kRevealTicks - 1, 0),
          phase_is(2), clock(1), phase_is(1)},
         1,
         {0, 0},
         0,
         0},
        {"two seats: each round reveals on the one guess; both right, a tie",
         794,
         0b11,
         2,
         {guess(1, 2), phase_is(2), clock(kRevealTicks), guess(0, 5), clock(kRevealTicks)},
         3,
         {3, 3},
         0b01,
         0b11},
        {"two seats: one right guess decides the game",
         794,
         0b11,
         2,
         {guess(1, 2), clock(kRevealTicks), guess(0, 0), clock(kRevealTicks), clock(kRevealTicks, 0)},
         3,
         {1, 2},
         0,
         0b10},
        {"no scores in the whole game: every playing seat wins",
         1,
         0b101,
         2,
         {clock(kDrawTicks), clock(kRevealTicks), clock(kDrawTicks), clock(kRevealTicks)},
         3,
         {0, 0},
         0,
         0b101},
    };
    for (const Played &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sketch_guess_start(c.seed, c.mask, c.count), 1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.act) {
                case Act::Point:
                    EXPECT_EQ(sketch_guess_apply_point(s.seat, s.a, s.b), s.expected);
                    break;
                case Act::Guess:
                    EXPECT_EQ(sketch_guess_submit(s.seat, s.a), s.expected);
                    break;
                case Act::Clock:
                    EXPECT_EQ(run_clock(s.a), s.expected);
                    break;
                case Act::Phase:
                    EXPECT_EQ(sketch_guess_phase, s.expected);
                    break;
            }
        }
        EXPECT_EQ(sketch_guess_phase, c.phase);
        std::vector<int32_t> scores;
        for (int32_t seat = 0; seat < 8; ++seat) {
            if (sketch_guess_active[seat] != 0) scores.push_back(sketch_guess_scores[seat]);
        }
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(sketch_guess_correct_guessers_mask, c.correct_guessers);
        EXPECT_EQ(sketch_guess_winners_mask, c.winners);
        EXPECT_EQ(sketch_guess_guessed_count, __builtin_popcount(static_cast<unsigned>(sketch_guess_guessed_mask)));
    }
}

// The 79th point is refused and the round keeps its 78 points as sent.
TEST_F(SketchGuessRules, ARoundHoldsAtMost78Points) {
    ASSERT_EQ(sketch_guess_start(794, 0b11, 2), 1);
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) ASSERT_EQ(sketch_guess_apply_point(0, 767 - k, k % 10 == 0), 0);
    EXPECT_EQ(sketch_guess_apply_point(0, 1, 1), 8);
    EXPECT_EQ(sketch_guess_point_count, kSketchMaxPoints);
    EXPECT_EQ(sketch_guess_point_coord[0], 767);
    EXPECT_EQ(sketch_guess_point_coord[77], 690);
    EXPECT_EQ(sketch_guess_point_start[70], 1);
    EXPECT_EQ(sketch_guess_point_start[71], 0);
    // The next round starts with none.
    ASSERT_EQ(sketch_guess_submit(1, 0), 0);
    run_clock(kRevealTicks);
    EXPECT_EQ(sketch_guess_point_count, 0);
    EXPECT_EQ(sketch_guess_point_coord[0], 0);
    EXPECT_EQ(sketch_guess_point_start[0], 0);
}

TEST_F(SketchGuessRules, RefusedStartsChangeNothing) {
    struct Refused {
        int32_t seed, mask, count;
    } const refused[] = {{0, 3, 2}, {-5, 3, 2},    {1, 256, 2}, {1, -1, 8},
                         {1, 1, 1}, {1, 0x1ff, 9}, {1, 7, 2},   {1, 3, 3}};
    for (const Refused &r : refused) {
        EXPECT_EQ(sketch_guess_start(r.seed, r.mask, r.count), 0) << r.seed << " " << r.mask << " " << r.count;
        EXPECT_EQ(sketch_guess_phase, 0);
        EXPECT_EQ(sketch_guess_artist_seat, -1);
        EXPECT_EQ(sketch_guess_correct_choice, -1);
    }
    // A start while a game runs begins a new one with scores 0.
    ASSERT_EQ(sketch_guess_start(794, 0b11, 2), 1);
    ASSERT_EQ(sketch_guess_submit(1, 2), 0);
    ASSERT_EQ(sketch_guess_scores[1], 2);
    ASSERT_EQ(sketch_guess_start(811, 0b110, 2), 1);
    EXPECT_EQ(sketch_guess_phase, 1);
    EXPECT_EQ(sketch_guess_round_index, 0);
    EXPECT_EQ(first(sketch_guess_scores, 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(sketch_guess_active[0], 0);
    EXPECT_EQ(sketch_guess_guessed_mask, 0);
}

// Every playing seat draws once, from the seat the seed picks; the group
// and word follow the seed and the round, without wrapping at the top seed;
// a group's word moves on by one each time the group comes round again.
TEST_F(SketchGuessRules, ArtistsGroupsAndWordsFollowTheSeed) {
    struct Seeded {
        int32_t seed, mask, count;
        std::vector<int32_t> artists, groups, words;
    } const cases[] = {
        {5, 0b1010010, 3, {6, 1, 4}, {1, 0, 1}, {5, 2, 0}},
        {794, 0b11, 2, {0, 1}, {0, 1}, {2, 5}},
        {811, 0b11, 2, {1, 0}, {1, 0}, {1, 4}},
        {kTopSeed, 0xff, 8, {7, 0, 1, 2, 3, 4, 5, 6}, {1, 0, 1, 0, 1, 0, 1, 0}, {1, 4, 2, 5, 3, 0, 4, 1}},
    };
    for (const Seeded &c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_EQ(sketch_guess_start(c.seed, c.mask, c.count), 1);
        std::vector<int32_t> artists, groups, words;
        for (int32_t round = 0; round < c.count; ++round) {
            ASSERT_EQ(sketch_guess_phase, 1);
            ASSERT_EQ(sketch_guess_round_index, round);
            artists.push_back(sketch_guess_artist_seat);
            groups.push_back(sketch_guess_group);
            words.push_back(sketch_guess_correct_choice);
            run_clock(kDrawTicks + kRevealTicks);
        }
        EXPECT_EQ(sketch_guess_phase, 3);
        EXPECT_EQ(artists, c.artists);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(words, c.words);
    }
}

// No word comes twice in a game of up to eight rounds, whatever the seed
// (the word is the pair of group and choice); the rounds' words are the
// seed's alone, so a second start with the seed plays them again.
TEST_F(SketchGuessRules, NoWordComesTwiceInAGame) {
    std::vector<int32_t> seeds;
    for (int32_t seed = 1; seed <= 48; ++seed) seeds.push_back(seed);
    for (int32_t seed : {794, 811, 1000003, kTopSeed - 12, kTopSeed}) seeds.push_back(seed);
    for (int32_t seed : seeds) {
        SCOPED_TRACE(seed);
        std::vector<int32_t> words;
        ASSERT_EQ(sketch_guess_start(seed, 0xff, 8), 1);
        for (int32_t round = 0; round < 8; ++round) {
            ASSERT_EQ(sketch_guess_round_index, round);
            const int32_t word = sketch_guess_group * 6 + sketch_guess_correct_choice;
            for (size_t before = 0; before < words.size(); ++before) {
                EXPECT_NE(words[before], word) << "round " << round + 1 << " repeats round " << before + 1;
            }
            words.push_back(word);
            run_clock(kDrawTicks + kRevealTicks);
        }
        ASSERT_EQ(sketch_guess_phase, 3);
        ASSERT_EQ(sketch_guess_start(seed, 0b111, 3), 1);
        for (int32_t round = 0; round < 3; ++round) {
            EXPECT_EQ(sketch_guess_group * 6 + sketch_guess_correct_choice, words[round]);
            run_clock(kDrawTicks + kRevealTicks);
        }
    }
}

TEST_F(SketchGuessRules, WordsOfTheTwoGroups) {
    const char *const words[2][6] = {{"Cat", "Dog", "Fish", "Bird", "Rabbit", "Turtle"},
                                     {"House", "Tree", "Boat", "Rocket", "Pizza", "Bicycle"}};
    for (int32_t choice = 0; choice < 6; ++choice) {
        EXPECT_EQ(text_of(sketch_choice_label(0, choice)), words[0][choice]);
        EXPECT_EQ(text_of(sketch_choice_label(1, choice)), words[1][choice]);
        EXPECT_EQ(text_of(sketch_choice_label(-3, choice)), words[1][choice]);  // any other group: the things
    }
    for (int32_t choice : {-1, 6, 100}) EXPECT_EQ(text_of(sketch_choice_label(0, choice)), "");
}

// Point k = 5 at cell 100 starting a stroke packs as 1,124; points 0 and 1
// at cells 33 (a start) and 34 fill word 25 with 1,057 + 34 x 2,048.
TEST_F(SketchGuessRules, PointsPackTwoToAWord) {
    ASSERT_EQ(sketch_guess_start(794, 0b11, 2), 1);
    const int32_t cells[] = {33, 34, 200, 201, 202, 100};
    const int32_t pens[] = {1, 0, 1, 0, 0, 1};
    for (int32_t k = 0; k < 6; ++k) ASSERT_EQ(sketch_guess_apply_point(0, cells[k], pens[k]), 0);
    EXPECT_EQ(sketch_guess_packed_point(5), 1124);
    EXPECT_EQ(sketch_guess_packed_point(6), 0);
    EXPECT_EQ(sketch_guess_packed_point(-1), 0);
    ASSERT_EQ(sketch_guess_build_snapshot(1), 64);
    EXPECT_EQ(sketch_guess_snapshot_words[25], 70689);
    EXPECT_EQ(sketch_guess_snapshot_words[26], 1224 + 201 * 2048);
    EXPECT_EQ(sketch_guess_snapshot_words[27], 202 + 1124 * 2048);
    EXPECT_EQ(sketch_guess_snapshot_words[28], 0);
}

// Fish's template as the bot draws it: (x, y) cells, strokes split by starts.
void draw_fish(int32_t seat) {
    const int32_t fish[][3] = {{6, 12, 1},  {11, 7, 0},  {20, 7, 0},  {25, 12, 0}, {29, 7, 0},
                               {29, 17, 0}, {25, 12, 0}, {20, 17, 0}, {11, 17, 0}, {6, 12, 0},
                               {12, 10, 1}, {12, 11, 0}, {17, 7, 1},  {20, 3, 0},  {22, 8, 0}};
    for (const auto &p : fish) ASSERT_EQ(sketch_guess_apply_point(seat, p[0] + 32 * p[1], p[2]), 0);
}

// Golden values: seed 794, seats 0-1, before and after seat 0 draws Fish's
// template, and seat 1's view of that drawing at revision 16.
TEST_F(SketchGuessRules, GoldenHashesAndView) {
    ASSERT_EQ(sketch_guess_start(794, 0b11, 2), 1);
    EXPECT_EQ(state_hash(), 0x636b7605u);
    ASSERT_NO_FATAL_FAILURE(draw_fish(0));
    EXPECT_EQ(state_hash(), 0x6004887eu);
    ASSERT_EQ(sketch_guess_build_snapshot(1), 64);
    EXPECT_EQ(sketch_guess_snapshot_word_count, 64);
    EXPECT_EQ(static_cast<uint32_t>(sketch_guess_snapshot_hash(1, 16)), 0x192219f4u);
    const std::vector<int32_t> head = {1, 1, 1, 3, 0, 1, 2, 0, 0, -1, 20, 0, 0, -1, 15, 0, 0};
    EXPECT_EQ(first(sketch_guess_snapshot_words, 17), head);
    EXPECT_EQ(sketch_guess_snapshot_words[25], 482694);
    // The accumulator, the guessed count, the correct guessers and the
    // winners are not hashed; a score is.
    const uint32_t before = state_hash();
    sketch_guess_tick_accumulator = 30;
    sketch_guess_winners_mask = 3;
    EXPECT_EQ(state_hash(), before);
    sketch_guess_scores[7] = 1;
    EXPECT_NE(state_hash(), before);
}

// Who sees the word and what: a guesser only after the reveal, the artist
// always; a seat sees its own guess, never another's; the winners only at
// the end; a seat that does not play gets nothing.
TEST_F(SketchGuessRules, EachSeatSeesItsOwnView) {
    ASSERT_EQ(sketch_guess_start(4, 0b1111, 4), 1);  // seat 0 draws choice 4
    ASSERT_EQ(sketch_guess_submit(2, 4), 0);
    ASSERT_EQ(sketch_guess_submit(3, 1), 0);
    struct Seen {
        int32_t seat, word, own_guess;
    };
    for (const Seen &s : {Seen{0, 4, -1}, Seen{1, -1, -1}, Seen{2, -1, 4}, Seen{3, -1, 1}}) {
        ASSERT_EQ(sketch_guess_build_snapshot(s.seat), 64) << s.seat;
        EXPECT_EQ(sketch_guess_snapshot_words[9], s.word) << s.seat;
        EXPECT_EQ(sketch_guess_snapshot_words[13], s.own_guess) << s.seat;
        EXPECT_EQ(sketch_guess_snapshot_words[11], 0b1100);
        EXPECT_EQ(sketch_guess_snapshot_words[12], 2);
        EXPECT_EQ(sketch_guess_snapshot_words[16], 0);
    }
    ASSERT_EQ(sketch_guess_submit(1, 0), 0);  // the reveal
    ASSERT_EQ(sketch_guess_build_snapshot(1), 64);
    EXPECT_EQ(sketch_guess_snapshot_words[1], 2);
    EXPECT_EQ(sketch_guess_snapshot_words[9], 4);
    EXPECT_EQ(sketch_guess_snapshot_words[10], 3);
    EXPECT_EQ(sketch_guess_snapshot_words[15], 0);
    EXPECT_EQ(sketch_guess_snapshot_words[16], 0b100);
    EXPECT_EQ(std::vector<int32_t>(sketch_guess_snapshot_words + 17, sketch_guess_snapshot_words + 21),
              (std::vector<int32_t>{1, 0, 2, 0}));
    // Three more rounds with no guesses: seat 2 wins alone.
    run_clock(kRevealTicks + 3 * (kDrawTicks + kRevealTicks));
    ASSERT_EQ(sketch_guess_phase, 3);
    ASSERT_EQ(sketch_guess_build_snapshot(3), 64);
    EXPECT_EQ(sketch_guess_snapshot_words[1], 3);
    EXPECT_EQ(sketch_guess_snapshot_words[5], 4);
    EXPECT_EQ(sketch_guess_snapshot_words[15], 0b100);
    EXPECT_EQ(sketch_guess_snapshot_words[9], sketch_guess_correct_choice);

    for (int32_t seat : {4, 8, -1}) {
        sketch_guess_snapshot_words[0] = 99;
        EXPECT_EQ(sketch_guess_build_snapshot(seat), 0) << seat;
        EXPECT_EQ(sketch_guess_snapshot_word_count, 0);
        EXPECT_EQ(sketch_guess_snapshot_words[0], 0);
    }
}

// The clock holds, ignores no ticks and the idle and finished phases, and
// counts at most a minute a call.
TEST_F(SketchGuessRules, ClockEdges) {
    EXPECT_EQ(sketch_guess_advance_clock(60, 0), 0);  // no game
    ASSERT_EQ(sketch_guess_start(794, 0b11, 2), 1);
    EXPECT_EQ(sketch_guess_advance_clock(600, 1), 0);
    EXPECT_EQ(sketch_guess_advance_clock(0, 0), 0);
    EXPECT_EQ(sketch_guess_advance_clock(-60, 0), 0);
    EXPECT_EQ(sketch_guess_remaining_seconds, 20);
    EXPECT_EQ(sketch_guess_advance_clock(90, 0), 1);
    EXPECT_EQ(sketch_guess_remaining_seconds, 19);
    EXPECT_EQ(sketch_guess_tick_accumulator, 30);
    // One huge call counts 3,600 ticks: the drawing timer, the reveal, the
    // second round's timer and its reveal, then the end.
    EXPECT_EQ(sketch_guess_advance_clock(2000000000, 0), 1);
    EXPECT_EQ(sketch_guess_phase, 3);
    EXPECT_EQ(sketch_guess_remaining_seconds, 0);
    EXPECT_EQ(sketch_guess_advance_clock(600, 0), 0);
}

}  // namespace
}  // namespace guest_test
