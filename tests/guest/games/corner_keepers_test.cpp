// Corner keepers through the shared-table frame: starts, the rules' answers,
// the worked games with their view hashes, and a promised end.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "family_table_fixture.h"
#include "guest/games/family/corner_keepers.h"

namespace guest_test {
namespace {

using namespace family_games;

// Exercises a game of claiming 24 edges around nine cells, where closing a cell scores and keeps
// the turn. Tests of starts and answer codes call the game directly, so they choose masks and
// ordinals themselves; whole games go through the inherited start and act, which number each
// seat's actions. Both routes change the same corner_keepers_ globals, which the tests read back
// and the fixture resets before each test. Views must be built before their words or hashes are
// read.
constexpr int32_t kGame = 21;

class CornerKeepersTest : public FamilyTableTest {
protected:
    // An edge is open while its owner is negative. The -1 returned when none is left is itself no
    // valid edge: submitting it in a running game is answered 11, so play_out would stop at its
    // ASSERT.
    int32_t lowest_open_edge(void) {
        for (int32_t edge = 0; edge < kCornerKeepersEdges; ++edge) {
            if (corner_keepers_edge_owner[edge] < 0) return edge;
        }
        return -1;
    }
    int32_t highest_open_edge(void) {
        for (int32_t edge = kCornerKeepersEdges - 1; edge >= 0; --edge) {
            if (corner_keepers_edge_owner[edge] < 0) return edge;
        }
        return -1;
    }
    // The seat to move claims the edge `pick` chooses until the game ends.
    template <typename Pick>
    void play_out(Pick pick) {
        while (corner_keepers_phase == 1) ASSERT_EQ(act(kGame, corner_keepers_current_seat, pick()), 0);
    }
};

TEST_F(CornerKeepersTest, StartTakesTwoToFourSeatsAndPicksTheFirstBySeed) {
    struct Refusal {
        int32_t mask, count, seed;
    };
    // In turn: a mask with no seats, a seat past the game's four, a lone seat, five seats, seed 0,
    // a count that disagrees with the mask, and a negative mask.
    for (const Refusal &r : {Refusal{0, 2, 1}, Refusal{16, 1, 1}, Refusal{1, 1, 1}, Refusal{31, 5, 1}, Refusal{3, 2, 0},
                             Refusal{3, 3, 1}, Refusal{-1, 2, 1}}) {
        SCOPED_TRACE(r.mask);
        EXPECT_EQ(corner_keepers_start(r.mask, r.count, r.seed), 0);
        EXPECT_EQ(corner_keepers_phase, 0);
        EXPECT_EQ(corner_keepers_current_seat, -1);
    }
    struct First {
        int32_t seed, seats, first;
    };
    // The first seat is the seed's remainder by the seat count: seed 5 with three seats gives 2,
    // seed 4 with four gives 0.
    const First firsts[] = {{1, 2, 1}, {5, 3, 2},          {4, 4, 0},          {7, 3, 1},
                            {6, 4, 2}, {2147483647, 4, 3}, {2147483647, 2, 1}, {2147483647, 3, 1}};
    for (const First &f : firsts) {
        SCOPED_TRACE(f.seed);
        ASSERT_EQ(corner_keepers_start((1 << f.seats) - 1, f.seats, f.seed), 1);
        EXPECT_EQ(corner_keepers_current_seat, f.first);
    }
    // The epoch is the seed plus 1000, in 32 bits: 2147483647 + 1000 - 4294967296 = -2147482649.
    EXPECT_EQ(corner_keepers_epoch, -2147482649);  // the last seed wraps

    // Seats 0 and 2, which the frame never passes, take turns.
    ASSERT_EQ(corner_keepers_start(5, 2, 2), 1);
    // Mask 5 holds seats 0 and 2, so the turn skips seat 1, whose submission is answered 3. Each
    // seat counts its own ordinals, so seat 2 also begins with 1.
    EXPECT_EQ(corner_keepers_current_seat, 0);
    EXPECT_EQ(corner_keepers_submit(0, 0, 1), 0);
    EXPECT_EQ(corner_keepers_current_seat, 2);
    EXPECT_EQ(corner_keepers_submit(1, 1, 1), 3);
    EXPECT_EQ(corner_keepers_submit(2, 1, 1), 0);
    EXPECT_EQ(corner_keepers_current_seat, 0);
}

// (state, action) → code and what changed: the ordinal consumed and the
// revision raised, the turn kept or passed.
TEST_F(CornerKeepersTest, AnswersEachActionAndConsumesOrdinalsPastTheSeatTests) {
    struct Case {
        const char *name;
        int32_t seat, edge, ordinal, code;
        bool consumed;  // the seat's ordinal taken and the revision raised
        int32_t current_after;
    };
    // Seed 2 of two seats: seat 0 claimed edge 5 and seat 1 edge 7, each
    // with ordinal 1; seat 0 is to move.
    const Case cases[] = {
        {"seat 4", 4, 6, 1, 3, false, 0},
        {"seat -1", -1, 6, 1, 3, false, 0},
        {"seat 2 of two", 2, 6, 1, 3, false, 0},
        {"repeated ordinal", 0, 6, 1, 6, false, 0},
        {"skipped ordinal", 0, 6, 3, 6, false, 0},
        {"edge 24", 0, 24, 2, 11, true, 0},
        {"edge -1", 0, -1, 2, 11, true, 0},
        {"claimed edge", 0, 5, 2, 10, true, 0},
        {"not the seat's turn", 1, 6, 2, 9, true, 0},
        {"a claim closing nothing passes the turn", 0, 6, 2, 0, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a fresh start, since a consumed ordinal would shift the next row's. The
        // two claims leave revision and turn count at 2 and both seats' next ordinal at 2.
        ASSERT_EQ(corner_keepers_start(3, 2, 2), 1);
        ASSERT_EQ(corner_keepers_submit(0, 5, 1), 0);
        ASSERT_EQ(corner_keepers_submit(1, 7, 1), 0);
        const std::vector<int32_t> ordinals_before = words_of(corner_keepers_last_sequence);
        EXPECT_EQ(corner_keepers_submit(c.seat, c.edge, c.ordinal), c.code);
        std::vector<int32_t> ordinals = ordinals_before;
        // Rows with seat 4 or -1 must keep consumed false, or this would index outside the four
        // ordinals.
        if (c.consumed) ordinals[c.seat] = c.ordinal;
        EXPECT_EQ(words_of(corner_keepers_last_sequence), ordinals);
        // Revision and turn count part ways here: a refusal past the ordinal test raises the
        // revision to 3 but leaves two turns.
        EXPECT_EQ(corner_keepers_revision, c.consumed ? 3 : 2);
        EXPECT_EQ(corner_keepers_current_seat, c.current_after);
        EXPECT_EQ(corner_keepers_turn_count, c.code == 0 ? 3 : 2);
        EXPECT_EQ(corner_keepers_edge_owner[6], c.code == 0 ? 0 : -1);
    }
}

TEST_F(CornerKeepersTest, WorkedGameOfTwoSeatsOnTheLowestEdges) {
    ASSERT_EQ(start(kGame, 2, 2), 1);
    EXPECT_EQ(corner_keepers_epoch, 1002);
    // Edges 0 to 12 close nothing, so the seats alternate. Seat 1 then closes the top row with 13,
    // 14 and 15 and passes with 16; seat 0 closes the middle row with 17 to 19 and passes with 20;
    // seat 1 closes the last with 21 to 23. That gives scores 3 and 6.
    play_out([&] { return lowest_open_edge(); });
    EXPECT_EQ(corner_keepers_turn_count, 24);
    EXPECT_EQ(corner_keepers_revision, 24);
    EXPECT_EQ(corner_keepers_winner_mask, 2);
    // The 30 is the session revision: it enters the visible hash but none of the 50 words.
    ASSERT_EQ(family_table_build_snapshot(kGame, 1, 30), 50);
    // After the nine leading words come four scores (3, 6, 0, 0), four last ordinals (11, 13, 0,
    // 0), 24 edge owners and nine cell owners. The ordinals add up to the 24 claims.
    const std::vector<int32_t> expected = {1, 2, 1, 3, 2, -1, 24, 24, 2, 3, 6, 0, 0, 11, 13, 0, 0,
                                           0, 1, 0, 1, 0, 1,  0,  1,  0, 1, 0, 1, 0, 1,  1,  1, 1,
                                           0, 0, 0, 0, 1, 1,  1,  1,  1, 1, 0, 0, 0, 1,  1,  1};
    EXPECT_EQ(family_words(), expected);
    EXPECT_EQ(corner_keepers_snapshot_state_hash, -2144329985);
    EXPECT_EQ(family_table_snapshot_visible_hash, -1374215380);

    // Finished: views still built, every next ordinal answered 12.
    EXPECT_EQ(act(kGame, 0, 3), 12);
    EXPECT_EQ(corner_keepers_revision, 25);
    // This 12 is seat 0's ordinal, one past its 11 claims, and not the answer code. Edge 3 was
    // already claimed, so the finished game is answered ahead of the claimed edge.
    EXPECT_EQ(corner_keepers_last_sequence[0], 12);
    ASSERT_EQ(corner_keepers_build_snapshot(0), 1);
    EXPECT_EQ(corner_keepers_snapshot_words[1], 2);
    EXPECT_EQ(corner_keepers_snapshot_words[5], -1);
}

TEST_F(CornerKeepersTest, WorkedGameOfThreeSeatsEndsInAThreeWayTie) {
    ASSERT_EQ(start(kGame, 3, 3), 1);
    struct Claim {
        int32_t seat, edge, scores_after[3];
    };
    // Edge 13 is the shared side of two cells and closes both, taking seat 0 from 1 to 3. A seat
    // listed twice running has just scored.
    const Claim claims[] = {
        {0, 19, {0, 0, 0}}, {1, 8, {0, 0, 0}},  {2, 12, {0, 0, 0}}, {0, 23, {0, 0, 0}}, {1, 18, {0, 0, 0}},
        {2, 0, {0, 0, 0}},  {0, 17, {0, 0, 0}}, {1, 9, {0, 0, 0}},  {2, 2, {0, 0, 0}},  {0, 22, {0, 0, 0}},
        {1, 4, {0, 0, 0}},  {2, 3, {0, 0, 0}},  {0, 11, {1, 0, 0}}, {0, 15, {1, 0, 0}}, {1, 7, {1, 1, 0}},
        {1, 16, {1, 1, 0}}, {2, 5, {1, 1, 1}},  {2, 14, {1, 1, 2}}, {2, 6, {1, 1, 3}},  {2, 1, {1, 1, 3}},
        {0, 13, {3, 1, 3}}, {0, 20, {3, 1, 3}}, {1, 21, {3, 2, 3}}, {1, 10, {3, 3, 3}},
    };
    for (const Claim &c : claims) {
        SCOPED_TRACE(c.edge);
        // A claim out of turn would be answered 9, so this also checks the seat order in the
        // table.
        ASSERT_EQ(act(kGame, c.seat, c.edge), 0);
        EXPECT_EQ(words_of(corner_keepers_scores, 3), std::vector<int32_t>(c.scores_after, c.scores_after + 3));
    }
    EXPECT_EQ(corner_keepers_phase, 2);
    // A tie sets one bit for each leading seat: 1 + 2 + 4 = 7.
    EXPECT_EQ(corner_keepers_winner_mask, 7);
    EXPECT_EQ(words_of(corner_keepers_last_sequence), (std::vector<int32_t>{8, 8, 8, 0}));
    ASSERT_EQ(corner_keepers_build_snapshot(2), 1);
    EXPECT_EQ(corner_keepers_snapshot_state_hash, 1162283248);
}

TEST_F(CornerKeepersTest, FourSeatsOnTheHighestEdgesLetSeatOneTakeEveryCell) {
    ASSERT_EQ(start(kGame, 6, 4), 1);
    // Seed 6 with four seats starts at seat 2. Sixteen claims go round evenly until seat 1 closes
    // the first cell with edge 8; each edge from 7 down to 0 then closes at least one more, so the
    // turn never leaves it. Hence 4 + 8 = 12 ordinals for seat 1 and 4 for the others.
    play_out([&] { return highest_open_edge(); });
    EXPECT_EQ(words_of(corner_keepers_cell_owner), std::vector<int32_t>(9, 1));
    EXPECT_EQ(corner_keepers_winner_mask, 2);
    EXPECT_EQ(words_of(corner_keepers_last_sequence), (std::vector<int32_t>{4, 12, 4, 4}));
    ASSERT_EQ(family_table_build_snapshot(kGame, 3, 40), 50);
    EXPECT_EQ(corner_keepers_snapshot_state_hash, -1102227979);
    EXPECT_EQ(family_table_snapshot_visible_hash, -676556286);
}

TEST_F(CornerKeepersTest, ARefusedViewKeepsThePreviousOne) {
    EXPECT_EQ(corner_keepers_build_snapshot(0), 0);  // before any start
    EXPECT_EQ(corner_keepers_snapshot_word_count, 0);
    ASSERT_EQ(corner_keepers_start(3, 2, 1), 1);
    ASSERT_EQ(corner_keepers_build_snapshot(1), 1);
    const std::vector<int32_t> built = words_of(corner_keepers_snapshot_words);
    const int32_t hash = corner_keepers_snapshot_state_hash;
    // Seat 2 is a possible seat but not in mask 3; 4 and -1 lie outside the game's seats. The
    // frame differs here: its own snapshot is cleared by a refusal.
    for (int32_t viewer : {2, 4, -1}) {
        SCOPED_TRACE(viewer);
        EXPECT_EQ(corner_keepers_build_snapshot(viewer), 0);
        EXPECT_EQ(words_of(corner_keepers_snapshot_words), built);
        EXPECT_EQ(corner_keepers_snapshot_word_count, 50);
        EXPECT_EQ(corner_keepers_snapshot_state_hash, hash);
    }
}

// Random legal claims always end the game after exactly 24 claims, with
// all nine cells owned and the scores summing to nine.
TEST_F(CornerKeepersTest, EveryGameEndsAfterTwentyFourClaims) {
    // The generator is seeded once for all 600 games, so a game's claims depend on those played
    // before it; changing the loops' ranges or order changes later games.
    std::mt19937 rng(21);
    for (int32_t seats = 2; seats <= 4; ++seats) {
        for (int32_t seed = 1; seed <= 200; ++seed) {
            ASSERT_EQ(start(kGame, seed, seats), 1);
            int32_t claims = 0;
            // The bound stops a game that fails to finish, and keeps the remainder below from
            // dividing by zero once no edge is open.
            while (corner_keepers_phase == 1 && claims < 24) {
                std::vector<int32_t> open;
                for (int32_t edge = 0; edge < 24; ++edge) {
                    if (corner_keepers_edge_owner[edge] < 0) open.push_back(edge);
                }
                ASSERT_EQ(act(kGame, corner_keepers_current_seat, open[rng() % open.size()]), 0);
                ++claims;
            }
            // Tells a finished game from a loop that merely ran into its bound.
            ASSERT_EQ(corner_keepers_phase, 2) << seed;
            EXPECT_EQ(claims, 24);
            int32_t total = 0;
            for (int32_t seat = 0; seat < seats; ++seat) total += corner_keepers_scores[seat];
            EXPECT_EQ(total, 9);
        }
    }
}

}  // namespace
}  // namespace guest_test
