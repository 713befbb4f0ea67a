// Pebble current through the shared-table frame: the seeded start, the
// rules' answers, the worked games with their view hashes, a restored owner
// outside the seats, and the promised end.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "family_table_fixture.h"
#include "guest/games/family/pebble_current.h"

namespace guest_test {
namespace {

using namespace family_games;

constexpr int32_t kGame = 22;

class PebbleCurrentTest : public FamilyTableTest {
protected:
    int32_t lowest_empty_cell(void) {
        for (int32_t cell = 0; cell < kPebbleCurrentCells; ++cell) {
            if (pebble_current_owner[cell] < 0) return cell;
        }
        return -1;
    }
    void place_all(const std::vector<std::pair<int32_t, int32_t>> &placements) {
        for (const auto &[seat, cell] : placements) ASSERT_EQ(act(kGame, seat, cell), 0) << cell;
    }
    // The seat to move takes the lowest empty cell until the game ends.
    void play_lowest(void) {
        while (pebble_current_phase == 1) ASSERT_EQ(act(kGame, pebble_current_current_seat, lowest_empty_cell()), 0);
    }
};

TEST_F(PebbleCurrentTest, TheSeedSetsTheCurrentAndTheObjective) {
    struct Seeded {
        int32_t seed, direction, objective, variant;
    };
    const Seeded seeds[] = {{1, 1, 8, 1},  {2, 2, 11, 0},        {3, 3, 14, 1},          {4, 0, 1, 0},
                            {10, 2, 3, 0}, {715827881, 1, 0, 1}, {1431655763, 3, -2, 1}, {2147483647, 3, -14, 1}};
    for (const Seeded &s : seeds) {
        SCOPED_TRACE(s.seed);
        ASSERT_EQ(pebble_current_start(s.seed, 3, 2), 1);
        EXPECT_EQ(pebble_current_current_direction, s.direction);
        EXPECT_EQ(pebble_current_objective_cell, s.objective);
        EXPECT_EQ(pebble_current_variant, s.variant);
        EXPECT_EQ(pebble_current_current_seat, 0);
        EXPECT_EQ(pebble_current_revision, 1);
    }
    EXPECT_EQ(pebble_current_session_epoch, -2147481649);  // the last seed wraps
    for (int32_t mask : {0, 16, -1}) EXPECT_EQ(pebble_current_start(1, mask, 2), 0) << mask;
    EXPECT_EQ(pebble_current_start(0, 3, 2), 0);
    EXPECT_EQ(pebble_current_start(1, 3, 3), 0);
    EXPECT_EQ(pebble_current_start(1, 31, 5), 0);
    EXPECT_EQ(pebble_current_seed, 2147483647);  // refusals changed nothing
}

TEST_F(PebbleCurrentTest, AnswersEachActionAndConsumesOrdinalsPastTheSeatTests) {
    struct Case {
        const char *name;
        int32_t seat, ordinal, cell, code;
        bool consumed;
        int32_t current_after;
    };
    // Seed 2 of two seats: seat 0 placed on cell 0, seat 1 is to move.
    const Case cases[] = {
        {"seat 4", 4, 1, 3, 3, false, 1},
        {"seat -1", -1, 1, 3, 3, false, 1},
        {"seat 2 of two", 2, 1, 3, 3, false, 1},
        {"repeated ordinal", 0, 1, 3, 6, false, 1},
        {"not the seat's turn", 0, 2, 3, 9, true, 1},
        {"cell 16", 1, 1, 16, 11, true, 1},
        {"cell -1", 1, 1, -1, 11, true, 1},
        {"a cell with a pebble", 1, 1, 0, 10, true, 1},
        {"a placement passes the turn", 1, 1, 3, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pebble_current_start(2, 3, 2), 1);
        ASSERT_EQ(pebble_current_submit(0, 1, 0), 0);
        const std::vector<int32_t> ordinals_before = words_of(pebble_current_last_sequence);
        EXPECT_EQ(pebble_current_submit(c.seat, c.ordinal, c.cell), c.code);
        EXPECT_EQ(pebble_current_last_result, c.code);
        std::vector<int32_t> ordinals = ordinals_before;
        if (c.consumed) ordinals[c.seat] = c.ordinal;
        EXPECT_EQ(words_of(pebble_current_last_sequence), ordinals);
        EXPECT_EQ(pebble_current_revision, c.consumed ? 3 : 2);
        EXPECT_EQ(pebble_current_current_seat, c.current_after);
        EXPECT_EQ(pebble_current_move_count, c.code == 0 ? 2 : 1);
    }
}

TEST_F(PebbleCurrentTest, WorkedGameWithTheObjective) {
    ASSERT_EQ(start(kGame, 1, 2), 1);
    place_all({{0, 8}, {1, 0}, {0, 5}, {1, 1}, {0, 9}, {1, 3}});
    EXPECT_EQ(words_of(pebble_current_scores), (std::vector<int32_t>{8, 3, 0, 0}));
    EXPECT_EQ(pebble_current_winner_mask, 1);
    EXPECT_EQ(pebble_current_phase, 2);
    EXPECT_EQ(pebble_current_current_seat, -1);
    // Finished: every next ordinal is answered 12 and still counted.
    EXPECT_EQ(act(kGame, 1, 4), 12);
    EXPECT_EQ(pebble_current_revision, 8);
}

TEST_F(PebbleCurrentTest, WorkedGameEndingInATieAndItsView) {
    ASSERT_EQ(start(kGame, 2, 2), 1);
    place_all({{0, 0}, {1, 5}, {0, 1}, {1, 6}, {0, 4}, {1, 15}});
    ASSERT_EQ(family_table_build_snapshot(kGame, 0, 3), 52);
    std::vector<int32_t> expected = {1, 2, 0, 3, 2, -1, 6, 6, 0, 0, 11, 3, 7, 2, 1, 15,
                                     1, 1, 0, 0, 1, 2,  2, 0, 0, 0, 0,  0, 0, 0, 0, 2};
    for (int32_t row = 0; row < 4; ++row) expected.insert(expected.end(), {0, 1, 2, 3});
    expected.insert(expected.end(), {5, 5, 0, 0});
    EXPECT_EQ(family_words(), expected);
    EXPECT_EQ(pebble_current_snapshot_hash, 716222520);
    EXPECT_EQ(family_table_snapshot_simulation_value, 6);
    // Every viewer of one state shares the hash.
    ASSERT_EQ(pebble_current_build_snapshot(1), 52);
    EXPECT_EQ(pebble_current_snapshot_hash, 716222520);
}

TEST_F(PebbleCurrentTest, LowestEmptyCellGames) {
    ASSERT_EQ(start(kGame, 10, 3), 1);
    play_lowest();
    EXPECT_EQ(words_of(pebble_current_scores), (std::vector<int32_t>{3, 3, 3, 0}));
    EXPECT_EQ(pebble_current_winner_mask, 7);
    ASSERT_EQ(pebble_current_build_snapshot(2), 52);
    EXPECT_EQ(pebble_current_snapshot_hash, 1076593997);

    // The largest seed wraps cell + seed + moves below zero: currents come
    // out -1, 0, -3, -2 by column, and a negative one points nowhere.
    ASSERT_EQ(start(kGame, 2147483647, 4), 1);
    play_lowest();
    for (int32_t cell = 0; cell < kPebbleCurrentCells; ++cell) {
        const int32_t by_column[] = {-1, 0, -3, -2};
        EXPECT_EQ(pebble_current_cell_current(cell), by_column[cell % 4]) << cell;
    }
    EXPECT_EQ(words_of(pebble_current_scores), (std::vector<int32_t>{3, 7, 3, 3}));
    EXPECT_EQ(pebble_current_winner_mask, 2);
    ASSERT_EQ(pebble_current_build_snapshot(0), 52);
    EXPECT_EQ(pebble_current_snapshot_hash, 798429878);
}

TEST_F(PebbleCurrentTest, ViewsOnlyForSeatsInPlayAfterAStart) {
    EXPECT_EQ(pebble_current_build_snapshot(0), 0);  // revision 0 before a start
    ASSERT_EQ(pebble_current_start(2, 3, 2), 1);
    ASSERT_EQ(pebble_current_build_snapshot(0), 52);
    const std::vector<int32_t> built = words_of(pebble_current_snapshot_words);
    for (int32_t viewer : {2, 4, -1}) {
        SCOPED_TRACE(viewer);
        EXPECT_EQ(pebble_current_build_snapshot(viewer), 0);
        EXPECT_EQ(pebble_current_snapshot_word_count, 0);
        EXPECT_EQ(words_of(pebble_current_snapshot_words), built);
    }
}

// A restored image can hold an owner outside seats 0..3; the finish reads
// owners from the board, and such a cell scores nothing instead of adding
// to a score past the four seats.
TEST_F(PebbleCurrentTest, ARestoredOwnerOutsideTheSeatsScoresNothing) {
    ASSERT_EQ(start(kGame, 2, 2), 1);
    place_all({{0, 0}, {1, 5}, {0, 1}, {1, 6}, {0, 4}});
    pebble_current_owner[10] = 7;  // cell 6's current points at it
    ASSERT_EQ(act(kGame, 1, 15), 0);
    EXPECT_EQ(words_of(pebble_current_scores), (std::vector<int32_t>{5, 5, 0, 0}));
    EXPECT_EQ(pebble_current_winner_mask, 3);
}

// Random legal play always places 3 pebbles per seat and ends there.
TEST_F(PebbleCurrentTest, EveryGameEndsAfterThreePebblesPerSeat) {
    std::mt19937 rng(22);
    for (int32_t seats = 2; seats <= 4; ++seats) {
        for (int32_t seed = 1; seed <= 300; ++seed) {
            ASSERT_EQ(start(kGame, seed, seats), 1);
            int32_t placed = 0;
            while (pebble_current_phase == 1 && placed < 16) {
                std::vector<int32_t> empty;
                for (int32_t cell = 0; cell < 16; ++cell) {
                    if (pebble_current_owner[cell] < 0) empty.push_back(cell);
                }
                ASSERT_EQ(act(kGame, pebble_current_current_seat, empty[rng() % empty.size()]), 0);
                ++placed;
            }
            EXPECT_EQ(pebble_current_phase, 2);
            EXPECT_EQ(placed, 3 * seats);
            int32_t empty = 0;
            for (int32_t owner : pebble_current_owner) empty += owner < 0 ? 1 : 0;
            EXPECT_EQ(empty, 16 - 3 * seats);
        }
    }
}

}  // namespace
}  // namespace guest_test
