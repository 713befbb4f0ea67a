// Takeaway towers through the shared-table frame: the seeded towers, the
// rules' answers with the response fields, the worked games with their view
// hashes, and the promised end.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "family_table_fixture.h"
#include "guest/games/family/takeaway_towers.h"

namespace guest_test {
namespace {

using namespace family_games;

// Drives the takeaway-towers rules in two ways: directly through their start, submit and
// build_snapshot calls, and through the fixture's start, act and family_table_build_snapshot,
// which take the game number below. The tests read results back from the rules' global state, so
// every test starts a game before it plays or looks at a view. Some compare whole games with fixed
// scores and hashes, while the last one plays random legal takes and checks only that the game
// ends and the scores add up.
constexpr int32_t kGame = 23;

class TakeawayTowersTest : public FamilyTableTest {
protected:
    // The seat to move takes as many stones as it may from the lowest
    // tower that still holds any, until the game ends; the number of takes.
    int32_t play_most_from_lowest(void) {
        int32_t takes = 0;
        // The cap of 20 ends the loop even if takes are refused and the phase never changes.
        while (takeaway_towers_phase == 1 && takes < 20) {
            int32_t tower = 0;
            while (takeaway_towers_heights[tower] == 0) ++tower;
            // With a limit of 2, a tower of 3 is emptied by a take of 2 and then one of 1.
            int32_t amount = std::min(takeaway_towers_max_remove, takeaway_towers_heights[tower]);
            // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
            // cannot be used in a function that returns a count.
            EXPECT_EQ(act(kGame, takeaway_towers_current_seat, tower, amount), 0);
            ++takes;
        }
        return takes;
    }
};

TEST_F(TakeawayTowersTest, TheSeedSetsTheTowersAndTheMostToTake) {
    struct Seeded {
        int32_t seed, heights[3], max_remove;
    };
    // Odd seeds allow one stone per take and even seeds two. The largest seed must stay last,
    // because the check after the refusals expects it to be the one still stored.
    const Seeded seeds[] = {{1, {4, 5, 5}, 1}, {2, {3, 4, 5}, 2}, {3, {4, 4, 6}, 1},         {5, {4, 5, 6}, 1},
                            {6, {3, 4, 5}, 2}, {8, {3, 5, 5}, 2}, {2147483647, {4, 4, 5}, 1}};
    for (const Seeded &s : seeds) {
        SCOPED_TRACE(s.seed);
        ASSERT_EQ(takeaway_towers_start(s.seed, 3, 2), 1);
        EXPECT_EQ(words_of(takeaway_towers_heights), std::vector<int32_t>(s.heights, s.heights + 3));
        EXPECT_EQ(takeaway_towers_max_remove, s.max_remove);
        EXPECT_EQ(takeaway_towers_modifier, s.seed % 2);
    }
    EXPECT_EQ(takeaway_towers_start(0, 3, 2), 0);
    EXPECT_EQ(takeaway_towers_start(1, 0, 0), 0);
    EXPECT_EQ(takeaway_towers_start(1, 16, 2), 0);
    // The values 3 and 2 start a game above, but 3 and 3 do not, so the last two arguments have to
    // fit each other.
    EXPECT_EQ(takeaway_towers_start(1, 3, 3), 0);
    EXPECT_EQ(takeaway_towers_seed, 2147483647);  // refusals changed nothing
}

TEST_F(TakeawayTowersTest, AnswersEachTakeAndNotesTheResponse) {
    struct Case {
        const char *name;
        int32_t seed, seat, ordinal, tower, amount, code;
        // True when the answer uses up the ordinal. Codes 0, 9 and 11 do, codes 3 and 6 do not.
        bool consumed;
        // The last ordinal used up by the submitting seat: 1 for seat 0's repeat, 2 once its
        // out-of-turn take is answered, and 0 for a seat not in play.
        int32_t ack_value;
    };
    // Two seats; seat 0 took one stone from tower 0 with ordinal 1, seat 1
    // is to move.
    const Case cases[] = {
        {"seat 4", 2, 4, 1, 0, 1, 3, false, 0},
        {"seat -1", 2, -1, 1, 0, 1, 3, false, 0},
        {"seat 2 of two", 2, 2, 1, 0, 1, 3, false, 0},
        {"repeated ordinal", 2, 0, 1, 0, 1, 6, false, 1},
        {"not the seat's turn", 2, 0, 2, 0, 1, 9, true, 2},
        {"amount 0", 2, 1, 1, 0, 0, 11, true, 1},
        {"negative amount", 2, 1, 1, 0, -1, 11, true, 1},
        {"amount 3", 2, 1, 1, 2, 3, 11, true, 1},
        {"amount 2 with an odd seed", 3, 1, 1, 2, 2, 11, true, 1},
        {"tower 3", 2, 1, 1, 3, 1, 11, true, 1},
        {"tower -1", 2, 1, 1, -1, 1, 11, true, 1},
        {"a take passes the turn", 2, 1, 1, 2, 2, 0, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(takeaway_towers_start(c.seed, 3, 2), 1);
        ASSERT_EQ(takeaway_towers_submit(0, 1, 0, 1), 0);
        EXPECT_EQ(takeaway_towers_submit(c.seat, c.ordinal, c.tower, c.amount), c.code);
        // The start and the setup take bring the revision to 2. A refusal that uses up its ordinal
        // still moves it to 3.
        EXPECT_EQ(takeaway_towers_revision, c.consumed ? 3 : 2);
        EXPECT_EQ(takeaway_towers_current_seat, c.code == 0 ? 0 : 1);
        EXPECT_EQ(takeaway_towers_turn_count, c.code == 0 ? 2 : 1);
        EXPECT_EQ(takeaway_towers_last_result, c.code);
        EXPECT_EQ(takeaway_towers_response_result, c.code);
        EXPECT_EQ(takeaway_towers_response_seat, c.seat);
        EXPECT_EQ(takeaway_towers_response_sequence, c.ordinal);
        EXPECT_EQ(takeaway_towers_ack_value, c.ack_value);
        EXPECT_EQ(takeaway_towers_ack_revision, takeaway_towers_revision);
    }
}

TEST_F(TakeawayTowersTest, WorkedGameEndingInATieAndItsView) {
    ASSERT_EQ(start(kGame, 2, 2), 1);
    struct Take {
        int32_t seat, tower, amount, code;
    };
    // Seed 2 gives towers 3, 4, 5 and a limit of 2. The seventh take asks for 2 when tower 0 has 1
    // left, so it is refused with 11 and seat 0 stays on turn to take the last stone.
    const Take takes[] = {{0, 2, 2, 0}, {1, 2, 2, 0}, {0, 2, 1, 0},  {1, 1, 2, 0},
                          {0, 1, 2, 0}, {1, 0, 2, 0}, {0, 0, 2, 11}, {0, 0, 1, 0}};
    for (const Take &t : takes) ASSERT_EQ(act(kGame, t.seat, t.tower, t.amount), t.code);
    // Seat 0 took 2+1+2+1 and seat 1 took 2+2+2, so the mask has bits 0 and 1 set.
    EXPECT_EQ(words_of(takeaway_towers_scores), (std::vector<int32_t>{6, 6, 0, 0}));
    EXPECT_EQ(takeaway_towers_winners_mask, 3);
    // Revision 1 from the start plus eight answers, the refused one included.
    EXPECT_EQ(takeaway_towers_revision, 9);
    ASSERT_EQ(family_table_build_snapshot(kGame, 1, 4), 24);
    EXPECT_EQ(family_words(),
              (std::vector<int32_t>{1, 2, 1, 3, 2, -1, 3, 0, 2, 12, 7, 2, 0, 0, 0, 6, 6, 0, 0, 0, 0, 1, 7, 0}));
    EXPECT_EQ(takeaway_towers_snapshot_hash, 831407463);
    EXPECT_EQ(family_table_snapshot_simulation_value, 7);
    // A finished game answers 12, and that refusal still raises the revision.
    EXPECT_EQ(act(kGame, 1, 0, 1), 12);
    EXPECT_EQ(takeaway_towers_revision, 10);
}

TEST_F(TakeawayTowersTest, MostAllowedFromTheLowestTower) {
    struct Game {
        // A hash of 0 means the row's hash is not compared.
        int32_t seed, seats, takes, winners, hash;
        std::vector<int32_t> scores;
    };
    const Game games[] = {
        {1, 2, 14, 3, 0, {7, 7, 0, 0}},           {1, 3, 14, 3, 0, {5, 5, 4, 0}},        {1, 4, 14, 3, 0, {4, 4, 3, 3}},
        {5, 3, 15, 7, -1893166289, {5, 5, 5, 0}}, {8, 4, 8, 4, 373050517, {3, 3, 4, 3}},
    };
    for (const Game &g : games) {
        SCOPED_TRACE(g.seed * 10 + g.seats);
        ASSERT_EQ(start(kGame, g.seed, g.seats), 1);
        EXPECT_EQ(play_most_from_lowest(), g.takes);
        EXPECT_EQ(words_of(takeaway_towers_scores), g.scores);
        EXPECT_EQ(takeaway_towers_winners_mask, g.winners);
        ASSERT_EQ(family_table_build_snapshot(kGame, 0, 1), 24);
        if (g.hash != 0) {
            EXPECT_EQ(takeaway_towers_snapshot_hash, g.hash);
        }
    }
}

TEST_F(TakeawayTowersTest, ViewsOnlyForSeatsInPlay) {
    ASSERT_EQ(takeaway_towers_start(2, 3, 2), 1);
    ASSERT_EQ(takeaway_towers_build_snapshot(1, 1), 24);
    // This word is 1 while the game runs; the finished game's view above has 2 there.
    EXPECT_EQ(takeaway_towers_snapshot_words[1], 1);
    const std::vector<int32_t> built = words_of(takeaway_towers_snapshot_words);
    for (int32_t viewer : {2, 4, -1}) {
        SCOPED_TRACE(viewer);
        EXPECT_EQ(takeaway_towers_build_snapshot(viewer, 1), 0);
        EXPECT_EQ(takeaway_towers_snapshot_word_count, 0);
        // A refused view sets the count to 0 but leaves the earlier words in place, so the count
        // has to be checked before the words are read.
        EXPECT_EQ(words_of(takeaway_towers_snapshot_words), built);
    }
}

// Every take removes a stone, so random legal play ends within 15 takes.
TEST_F(TakeawayTowersTest, EveryGameEndsWithinFifteenTakes) {
    // A fixed seed makes a failing game repeat exactly.
    std::mt19937 rng(23);
    for (int32_t seats = 2; seats <= 4; ++seats) {
        for (int32_t seed = 1; seed <= 1000; ++seed) {
            ASSERT_EQ(start(kGame, seed, seats), 1);
            int32_t takes = 0;
            while (takeaway_towers_phase == 1 && takes < 15) {
                std::vector<std::pair<int32_t, int32_t>> legal;
                for (int32_t tower = 0; tower < 3; ++tower) {
                    for (int32_t amount = 1; amount <= takeaway_towers_max_remove; ++amount) {
                        if (amount <= takeaway_towers_heights[tower]) legal.emplace_back(tower, amount);
                    }
                }
                // The modulo needs a non-empty list, which holds as long as phase 1 means that a
                // stone is left.
                auto [tower, amount] = legal[rng() % legal.size()];
                ASSERT_EQ(act(kGame, takeaway_towers_current_seat, tower, amount), 0);
                ++takes;
            }
            ASSERT_EQ(takeaway_towers_phase, 2) << seed << " " << seats;
            int32_t total = 0;
            for (int32_t seat = 0; seat < seats; ++seat) total += takeaway_towers_scores[seat];
            // Each stone is worth one point to the seat that took it, so the scores must sum to
            // the stones removed.
            EXPECT_EQ(total, takeaway_towers_total_removed);
        }
    }
}

}  // namespace
}  // namespace guest_test
