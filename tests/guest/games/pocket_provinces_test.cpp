// Pocket provinces called directly: the refused starts, the seeded terrain
// (wrapping near the top seed), the view and both scoring variants with
// their hashes (golden values computed outside the program), the rules as a
// table, and a restored state with an owner, an objective cell and a seat
// count no game makes.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/pocket_provinces.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

// One claim as the tests list it; the ordinal is left out because claim() works it out from the
// seat's last one.
struct Claim {
    int32_t seat, cell, tile;
};

// Copies the range so that it still holds the old view after a later build overwrites the shared
// words. The range isn't checked, so first + count must stay inside the array.
std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(pocket_provinces_snapshot_words + first,
                                pocket_provinces_snapshot_words + first + count);
}

// Taking the array by reference lets one helper serve arrays of different lengths. N is deduced
// but never compared with count, so a count above N would read past the end.
template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], int32_t count) {
    return std::vector<int32_t>(values, values + count);
}

// Calls the game's own functions with no frame between, so a test picks every ordinal and revision
// itself. The game's state is global, which is why SetUp resets it after the base has set up.
class PocketProvinces : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        pocket_provinces_reset();
    }
    // Sends the seat's next ordinal, so an answer of 6 can't come from the helper itself. The seat
    // indexes the ordinal array before submit sees it, so it must be 0..3; RulesTable calls submit
    // directly for seats 4 and -1.
    int32_t claim(const Claim &c) {
        return pocket_provinces_submit(c.seat, pocket_provinces_last_processed_sequence[c.seat] + 1, c.cell, c.tile);
    }
    // ASSERT_EQ leaves only this helper: the remaining claims are skipped and the test is marked
    // failed, but the calling test runs on.
    void claim_all(const std::vector<Claim> &claims) {
        for (const Claim &c : claims) ASSERT_EQ(claim(c), 0) << c.seat << " " << c.cell;
    }
};

TEST_F(PocketProvinces, ResetAllKeepsOnlyTheTerrainMasksAndARefusedStartChangesNothing) {
    // 77 differs from every reset value listed below, so a field that the reset skips shows up.
    // The terrain masks are named apart, with 77 as the value they keep.
    fill_prefix("pocket_provinces_", 77);
    family_table_reset_all();
    expect_prefix_reset("pocket_provinces_",
                        {{"pocket_provinces_current_seat", -1},
                         {"pocket_provinces_last_seat", -1},
                         {"pocket_provinces_last_cell", -1},
                         {"pocket_provinces_last_tile", -1},
                         {"pocket_provinces_last_result", 7},
                         {"pocket_provinces_response_seat", -1},
                         {"pocket_provinces_response_result", 7},
                         {"pocket_provinces_ack_envelope_result", 3},
                         {"pocket_provinces_ack_command_result", 7},
                         {"pocket_provinces_ack_seat", -1},
                         {"pocket_provinces_owner", -1},
                         {"pocket_provinces_tile", -1},
                         {"pocket_provinces_connection_for_seat", -1}},
                        {"pocket_provinces_terrain_masks"}, 77);
    EXPECT_EQ(claim({0, 0, 0}), 3);  // idle: no seat plays
    EXPECT_EQ(pocket_provinces_build_snapshot(0, 0), 0);

    // A game in progress with one claim gives the image something to lose: a start that cleared or
    // wrote fields before refusing would differ from it.
    ASSERT_EQ(pocket_provinces_start(9, 7, 3), 1);
    ASSERT_EQ(claim({0, 5, 1}), 0);
    const std::vector<uint8_t> before = write_image();
    // In order: seed 0, an empty mask, a bit beyond the four seats, five seats, a single seat,
    // three bits with a count of 2, two bits with a count of 3, and a negative mask.
    const std::tuple<int32_t, int32_t, int32_t> refused[] = {
        {0, 3, 2}, {5, 0, 2}, {5, 16, 1}, {5, 31, 5}, {5, 1, 1}, {5, 7, 2}, {5, 3, 3}, {5, -1, 4},
    };
    for (const auto &[seed, mask, count] : refused) {
        EXPECT_EQ(pocket_provinces_start(seed, mask, count), 0) << seed << " " << mask << " " << count;
    }
    EXPECT_EQ(write_image(), before);
}

TEST_F(PocketProvinces, SeededTerrain) {
    struct Case {
        int32_t seed, variant, objective;
        std::vector<int32_t> first_cells;
    };
    // Seeds 1 and 2 give kinds 0..2 in a cycle of three. At the top two seeds the cycle turns to
    // 0, -2, -1, so code that reads a kind must not assume it is 0 or more.
    const Case cases[] = {
        {2, 0, 1, {2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}},
        {1, 1, 0, {1, 2, 0, 1, 2, 0}},
        {INT32_MAX, 1, 15, {0, -2, -1, 0, -2, -1}},
        {INT32_MAX - 1, 0, 15, {0, 0, -2, -1, 0, -2}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(pocket_provinces_start(c.seed, 3, 2), 1);
        EXPECT_EQ(pocket_provinces_variant, c.variant) << c.seed;
        EXPECT_EQ(pocket_provinces_objective_cell, c.objective) << c.seed;
        // The row's own length sets how many cells are compared, so a row may list all 16 or just
        // the first six.
        EXPECT_EQ(first_of(pocket_provinces_terrain, static_cast<int32_t>(c.first_cells.size())), c.first_cells)
            << c.seed;
    }
    // A negative kind's free cell shows as -1 or 0.
    ASSERT_EQ(pocket_provinces_build_snapshot(1, 1), 32);
    // The last start above, seed INT32_MAX - 1, is still the running game. Cell words begin at 16
    // and a free cell shows 1 + its kind: kinds 0, 0, -2, -1 give 1, 1, -1, 0.
    EXPECT_EQ(view_words(16, 4), (std::vector<int32_t>{1, 1, -1, 0}));
}

TEST_F(PocketProvinces, ViewOfSeedTwo) {
    ASSERT_EQ(pocket_provinces_start(2, 3, 2), 1);
    ASSERT_EQ(pocket_provinces_build_snapshot(0, 1), 32);
    EXPECT_EQ(view_words(0, 32), (std::vector<int32_t>{1, 1, 0, 3, 2, 0, 0, 3, 0, 1, 0, 1, -1, -1, -1, 2,
                                                      3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(static_cast<uint32_t>(pocket_provinces_snapshot_hash), 0x5851DAE0u);
    ASSERT_EQ(pocket_provinces_build_snapshot(1, 1), 32);
    // Word 2 holds the viewer, 0 in the first build and 1 in this one, yet the hash is equal: it
    // must not depend on who looks.
    EXPECT_EQ(static_cast<uint32_t>(pocket_provinces_snapshot_hash), 0x5851DAE0u);

    // A stale revision writes nothing; a viewer outside the game zeroes the
    // count and the hash and keeps the words.
    const std::vector<int32_t> words = view_words(0, 32);
    EXPECT_EQ(pocket_provinces_build_snapshot(0, 2), 0);
    EXPECT_EQ(pocket_provinces_snapshot_word_count, 32);
    // Still viewer 1 from the build before: had the stale request for viewer 0 written anything,
    // this word would be 0.
    EXPECT_EQ(pocket_provinces_snapshot_words[2], 1);
    EXPECT_EQ(pocket_provinces_build_snapshot(2, 1), 0);
    EXPECT_EQ(pocket_provinces_snapshot_word_count, 0);
    EXPECT_EQ(pocket_provinces_snapshot_hash, 0);
    EXPECT_EQ(view_words(0, 32), words);
}

TEST_F(PocketProvinces, FinalScoringOfBothVariants) {
    struct Case {
        const char *what;
        int32_t seed, mask, count;
        std::vector<Claim> claims;
        // A mask has bit 1 << kind for each kind of terrain the seat claimed. In variant 0, seat 0
        // holds cells 1, 4 and 2 of kinds 0, 0 and 1, so 1 + 2 = 3; seat 1 holds kinds 2, 1 and 1,
        // so 4 + 2 = 6.
        std::vector<int32_t> scores, terrain_masks;
        // One bit per winning seat: 11 against 12 gives 2, the bit of seat 1.
        int32_t winner_mask;
        uint32_t viewer_last_hash;  // 0: not checked
    };
    const Case cases[] = {
        {"variant 0",
         2,
         3,
         2,
         {{0, 1, 0}, {1, 15, 1}, {0, 4, 2}, {1, 14, 0}, {0, 2, 1}, {1, 11, 2}},
         {11, 12},
         {3, 6},
         2,
         0},
        {"variant 1",
         1,
         3,
         2,
         {{0, 0, 0}, {1, 15, 1}, {0, 1, 2}, {1, 14, 0}, {0, 5, 1}, {1, 10, 2}},
         {13, 10},
         {7, 7},
         1,
         0},
        {"three seats",
         5,
         7,
         3,
         {{0, 2, 0}, {1, 0, 1}, {2, 15, 2}, {0, 3, 1}, {1, 4, 0}, {2, 14, 0}, {0, 6, 2}, {1, 1, 2}, {2, 11, 1}},
         {13, 10, 10},
         {6, 5, 6},
         1,
         0xEAF2A680u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(pocket_provinces_start(c.seed, c.mask, c.count), 1);
        std::vector<int32_t> turns;
        for (const Claim &cl : c.claims) {
            // Read before the claim, since an accepted claim passes the turn on.
            turns.push_back(pocket_provinces_current_seat);
            ASSERT_EQ(claim(cl), 0);
        }
        for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], c.claims[i].seat);
        EXPECT_EQ(first_of(pocket_provinces_scores, c.count), c.scores);
        EXPECT_EQ(first_of(pocket_provinces_terrain_masks, c.count), c.terrain_masks);
        EXPECT_EQ(pocket_provinces_winner_mask, c.winner_mask);
        EXPECT_EQ(pocket_provinces_phase, 2);
        EXPECT_EQ(pocket_provinces_round, 3);
        int32_t viewer = c.count - 1;
        // The view is refused unless the revision passed is the current one, so it is read from
        // the game and not written as a number.
        ASSERT_EQ(pocket_provinces_build_snapshot(viewer, pocket_provinces_revision), 32);
        EXPECT_EQ(pocket_provinces_snapshot_words[1], 2);
        EXPECT_EQ(pocket_provinces_snapshot_words[5], -1);
        EXPECT_EQ(pocket_provinces_snapshot_words[6], 3);
        // The start makes revision 1 and each claim adds one: 7 after six claims, 10 after nine.
        EXPECT_EQ(pocket_provinces_snapshot_words[11], 1 + static_cast<int32_t>(c.claims.size()));
        if (c.viewer_last_hash != 0) {
            // Compared unsigned because 0xEAF2A680 is above INT32_MAX.
            EXPECT_EQ(static_cast<uint32_t>(pocket_provinces_snapshot_hash), c.viewer_last_hash);
        }
    }
    // The claimed cell's word: 5 + 12 × terrain + 3 × owner + tile.
    EXPECT_EQ(pocket_provinces_snapshot_words[16 + 11], 5 + 12 * pocket_provinces_terrain[11] + 3 * 2 + 1);
}

TEST_F(PocketProvinces, RulesTable) {
    struct Row {
        const char *what;
        std::vector<Claim> before;
        // The offset is added to the seat's last ordinal: 1 is the next one, 0 repeats it and 2
        // skips one.
        int32_t seat, ordinal_offset, cell, tile;
        int32_t result;
        bool uses_ordinal;  // the seat's ordinal and the revision advance
    };
    // Some rows break two rules to fix the order of the tests. A repeated ordinal from a seat that
    // has just moved answers 6, not 9, so the ordinal comes before the turn; a bad cell out of
    // turn answers 9, not 11, so the turn comes before the cell.
    const Row rows[] = {
        {"claimed", {}, 0, 1, 0, 0, 0, true},
        {"seat 4", {}, 4, 1, 0, 0, 3, false},
        {"seat -1", {}, -1, 1, 0, 0, 3, false},
        {"seat outside the mask", {}, 2, 1, 0, 0, 3, false},
        {"ordinal repeated", {{0, 3, 0}}, 0, 0, 4, 0, 6, false},
        {"ordinal skipped", {}, 0, 2, 4, 0, 6, false},
        {"not the seat's turn, bad cell", {}, 1, 1, 16, 0, 9, true},
        {"cell -1", {}, 0, 1, -1, 0, 11, true},
        {"cell 16", {}, 0, 1, 16, 0, 11, true},
        {"tile 3", {}, 0, 1, 4, 3, 11, true},
        {"tile -1", {}, 0, 1, 4, -1, 11, true},
        {"cell taken", {{0, 3, 0}}, 1, 1, 3, 1, 10, true},
        {"finished", {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {1, 3, 0}, {0, 4, 0}, {1, 5, 0}}, 0, 1, 6, 0, 12, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(pocket_provinces_start(2, 3, 2), 1);
        claim_all(row.before);
        // Seats 4 and -1 have no ordinal of their own to read, so seat 0's stands in and keeps the
        // index inside the array.
        int32_t slot = row.seat >= 0 && row.seat < 4 ? row.seat : 0;
        int32_t ordinal = pocket_provinces_last_processed_sequence[slot] + row.ordinal_offset;
        int32_t revision = pocket_provinces_revision;
        int32_t moves = pocket_provinces_move_count;
        EXPECT_EQ(pocket_provinces_submit(row.seat, ordinal, row.cell, row.tile), row.result);
        EXPECT_EQ(pocket_provinces_last_result, row.result);
        EXPECT_EQ(pocket_provinces_response_result, row.result);
        EXPECT_EQ(pocket_provinces_response_seat, row.seat);
        EXPECT_EQ(pocket_provinces_response_sequence, ordinal);
        // A refusal such as 9, 10, 11 or 12 still uses the ordinal and moves the revision; after
        // it the seat must send the next ordinal, not the same one again.
        EXPECT_EQ(pocket_provinces_revision, revision + (row.uses_ordinal ? 1 : 0));
        EXPECT_EQ(pocket_provinces_ack_revision, pocket_provinces_revision);
        if (row.uses_ordinal) {
            EXPECT_EQ(pocket_provinces_ack_value, ordinal);
        }
        // Unlike the revision, the move count rises on accepted claims alone.
        EXPECT_EQ(pocket_provinces_move_count, moves + (row.result == 0 ? 1 : 0));
    }
}

TEST_F(PocketProvinces, FourSeatsLeaveFourCellsFree) {
    ASSERT_EQ(pocket_provinces_start(3, 15, 4), 1);
    // Three claims for each of four seats make 12 of the 16 cells, and cell % 4 follows the turn
    // from seat 0 upwards.
    for (int32_t cell = 0; cell < 12; ++cell) {
        EXPECT_EQ(pocket_provinces_current_seat, cell % 4);
        ASSERT_EQ(claim({cell % 4, cell, 0}), 0);
    }
    EXPECT_EQ(pocket_provinces_phase, 2);
    int32_t free_cells = 0;
    for (int32_t owner : pocket_provinces_owner) free_cells += owner == -1 ? 1 : 0;
    EXPECT_EQ(free_cells, 4);
}

// A restored state no game makes: a cell owned by seat 9, the objective
// cell 40 and a seat count of 0, then the claim that ends the game. The
// owner 9 scores nothing; the objective cell outside the map reads owner 0.
TEST_F(PocketProvinces, RestoredOwnerObjectiveAndSeatCountOutOfRange) {
    ASSERT_EQ(pocket_provinces_start(1, 3, 2), 1);
    // The first five claims of the "variant 1" case above; the sixth comes after the state is
    // altered, so the final scoring runs on the altered values.
    claim_all({{0, 0, 0}, {1, 15, 1}, {0, 1, 2}, {1, 14, 0}, {0, 5, 1}});
    pocket_provinces_owner[4] = 9;
    pocket_provinces_owner[9] = -7;
    pocket_provinces_objective_cell = 40;
    pocket_provinces_active_count = 0;
    EXPECT_EQ(claim({1, 10, 2}), 0);
    EXPECT_EQ(pocket_provinces_phase, 2);
    // The same 13 and 10 as in the unaltered game. There the objective was cell 0, held by seat 0,
    // so reading owner 0 for cell 40 leaves the result as it was.
    EXPECT_EQ(first_of(pocket_provinces_scores, 4), (std::vector<int32_t>{13, 10, 0, 0}));
    EXPECT_EQ(pocket_provinces_winner_mask, 1);
    ASSERT_EQ(pocket_provinces_build_snapshot(0, pocket_provinces_revision), 32);
}

class PocketProvincesFrame : public FamilyGameFrameTest {};

// Game 27 through the frame: the first argument is the cell, the second
// the tile.
TEST_F(PocketProvincesFrame, RulesTable) {
    // Two seats with three claims each: the sixth claim ends the game, so the act tried after it
    // meets a finished one.
    const std::vector<FrameAct> six_claims = {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {1, 3, 0}, {0, 4, 0}, {1, 5, 0}};
    // A seat outside the table answers 6 here, where the direct call answers 3. The last row
    // changes the game's own ordinal behind the frame's back, so the two no longer agree and the
    // act is refused.
    const std::vector<FrameRule> rules = {
        {"claimed", {}, {0, 5, 1}, 0, true, 1, 1, nullptr},
        {"tile 3", {}, {0, 3, 3}, 11, true, 1, 0, nullptr},
        {"cell 16", {}, {0, 16, 0}, 11, true, 1, 0, nullptr},
        {"not the seat's turn", {}, {1, 0, 0}, 9, true, 1, 0, nullptr},
        {"cell taken", {{0, 5, 0}}, {1, 5, 1}, 10, true, 1, 0, nullptr},
        {"finished", six_claims, {0, 9, 0}, 12, true, 1, 0, nullptr},
        {"seat outside the table", {}, {2, 0, 0}, 6, false, 0, 0, nullptr},
        {"the game's ordinal out of step", {}, {0, 5, 0}, 6, false, 0, 0,
         [] { pocket_provinces_last_processed_sequence[0] = 4; }},
    };
    run_rules(27, 2, 2, rules, &pocket_provinces_revision, &pocket_provinces_move_count);
}

TEST_F(PocketProvincesFrame, ThreeSeatGameAndItsView) {
    ASSERT_EQ(start(27, 5, 3), 1);
    // The same seed and claims as the "three seats" case, so the scores, masks and hash must come
    // out equal whether the game is played directly or through the frame.
    const FrameAct claims[] = {{0, 2, 0}, {1, 0, 1}, {2, 15, 2}, {0, 3, 1}, {1, 4, 0},
                               {2, 14, 0}, {0, 6, 2}, {1, 1, 2}, {2, 11, 1}};
    for (const FrameAct &c : claims) ASSERT_EQ(act(27, c.seat, c.first, c.second), 0) << c.first;
    EXPECT_EQ(first_of(pocket_provinces_scores, 3), (std::vector<int32_t>{13, 10, 10}));
    EXPECT_EQ(pocket_provinces_owner[pocket_provinces_objective_cell], 0);
    EXPECT_EQ(first_of(pocket_provinces_terrain_masks, 3), (std::vector<int32_t>{6, 5, 6}));
    EXPECT_EQ(pocket_provinces_winner_mask, 1);
    expect_frame_view(27, 2, pocket_provinces_snapshot_words, 32, 3);
    EXPECT_EQ(static_cast<uint32_t>(pocket_provinces_snapshot_hash), 0xEAF2A680u);
}

}  // namespace
}  // namespace guest_test
