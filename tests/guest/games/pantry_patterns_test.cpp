// Pantry patterns called directly: the refused starts, the base items and
// the worked games with their view hashes (golden values computed outside
// the program), the rules as a table, that variants 1 and 2 never leave the
// seat to move without a fitting choice while variant 0 can stall, and
// restored states with a lane or seat count no game makes.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/pantry_patterns.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(pantry_patterns_snapshot_words + first, pantry_patterns_snapshot_words + first + count);
}

uint32_t view_hash() {
    return static_cast<uint32_t>(pantry_patterns_snapshot_hash);
}

class PantryPatterns : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        pantry_patterns_reset();
    }
    // The seat's action with its next sequence.
    int32_t play(int32_t seat, int32_t choice, int32_t repair = 0) {
        return pantry_patterns_submit(seat, pantry_patterns_last_processed_sequence[seat] + 1, choice, repair);
    }
    // The current seat places choice 0 until the game ends.
    void play_choice_zero_to_the_end() {
        for (int32_t guard = 0; pantry_patterns_phase == 1 && guard < 18; ++guard) {
            ASSERT_EQ(play(pantry_patterns_current_seat, 0), 0) << "move " << guard;
        }
        ASSERT_EQ(pantry_patterns_phase, 2);
    }
};

TEST_F(PantryPatterns, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    fill_prefix("pantry_patterns_", 77);
    family_table_reset_all();
    expect_prefix_reset("pantry_patterns_",
                        {{"pantry_patterns_current_seat", -1},
                         {"pantry_patterns_last_seat", -1},
                         {"pantry_patterns_last_position", -1},
                         {"pantry_patterns_last_choice", -1},
                         {"pantry_patterns_last_result", 7},
                         {"pantry_patterns_response_seat", -1},
                         {"pantry_patterns_response_result", 7},
                         {"pantry_patterns_ack_envelope_result", 3},
                         {"pantry_patterns_ack_command_result", 7},
                         {"pantry_patterns_ack_seat", -1},
                         {"pantry_patterns_connection_for_seat", -1},
                         {"pantry_patterns_lane_shape", -1},
                         {"pantry_patterns_lane_color", -1},
                         {"pantry_patterns_lane_mark", -1}});

    ASSERT_EQ(pantry_patterns_start(9, 7, 3, 0), 1);
    ASSERT_EQ(play(0, 0), 0);
    const std::vector<uint8_t> before = write_image();
    // (seed, mask, count): seed 0, mask 0, a mask above 63, counts outside
    // 2..6, a count that is not the mask's.
    const std::tuple<int32_t, int32_t, int32_t> refused[] = {
        {0, 3, 2}, {-4, 3, 2}, {5, 0, 2}, {5, 64, 1}, {5, 127, 7}, {5, 1, 1}, {5, 7, 2}, {5, 3, 3}, {5, -1, 2},
    };
    for (const auto &[seed, mask, count] : refused) {
        EXPECT_EQ(pantry_patterns_start(seed, mask, count, 0), 0) << seed << " " << mask << " " << count;
    }
    EXPECT_EQ(write_image(), before);
}

TEST_F(PantryPatterns, BaseItemsOfTheFirstLanes) {
    struct Case {
        int32_t seed;
        int32_t items[3][3];  // (shape, colour, mark) of lanes 0..2
    };
    const Case cases[] = {
        {6, {{0, 2, 2}, {1, 0, 3}, {2, 1, 1}}},
        {8, {{2, 2, 2}, {0, 2, 2}, {1, 2, 2}}},
        {INT32_MAX, {{1, 0, 2}, {-2, 1, 3}, {-1, 2, 1}}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(pantry_patterns_start(c.seed, 3, 2, 0), 1);
        for (int32_t p = 0; p < 3; ++p) {
            EXPECT_EQ(pantry_patterns_base_shape(p), c.items[p][0]) << c.seed << " lane " << p;
            EXPECT_EQ(pantry_patterns_base_color(p), c.items[p][1]) << c.seed << " lane " << p;
            EXPECT_EQ(pantry_patterns_base_mark(p), c.items[p][2]) << c.seed << " lane " << p;
        }
    }
    // The wrapped seed sum of the top seed: base shapes 1, -2, -1, 0.
    EXPECT_EQ(pantry_patterns_base_shape(3), 0);
}

TEST_F(PantryPatterns, WorkedViewAndScript) {
    ASSERT_EQ(pantry_patterns_start(5, 3, 2, 0), 1);
    ASSERT_EQ(pantry_patterns_build_snapshot(0, 1), 48);
    EXPECT_EQ(view_words(0, 20), (std::vector<int32_t>{1, 1, 0, 3, 2, 0, 0, 3, 2, 0, 0, 1, 0, 6, -1, -1, -1, 0, 5, 0}));
    EXPECT_EQ(view_words(20, 28), std::vector<int32_t>(28, 0));
    EXPECT_EQ(view_hash(), 0xDE568A15u);
    ASSERT_EQ(pantry_patterns_build_snapshot(1, 1), 48);
    EXPECT_EQ(pantry_patterns_snapshot_words[2], 1);
    EXPECT_EQ(view_hash(), 0xDE568A15u);

    // (seat, choice, result): only one attribute may change in variant 2.
    const int32_t script[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 7}, {0, 3, 7}, {0, 4, 0}, {0, 0, 9}};
    for (const auto &step : script) EXPECT_EQ(play(step[0], step[1]), step[2]) << step[0] << " " << step[1];
    EXPECT_EQ(pantry_patterns_revision, 7);
    ASSERT_EQ(pantry_patterns_build_snapshot(1, 7), 48);
    EXPECT_EQ(view_words(20, 4), (std::vector<int32_t>{23, 5, 8, 0}));
    EXPECT_EQ(view_words(38, 2), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(pantry_patterns_snapshot_words[44], 5001);
    EXPECT_EQ(pantry_patterns_snapshot_words[47], 3);
    EXPECT_EQ(view_hash(), 0xD8ACFF7Eu);

    // A stale revision writes nothing; a viewer that does not play zeroes
    // the count and the hash and keeps the words.
    const std::vector<int32_t> words = view_words(0, 48);
    EXPECT_EQ(pantry_patterns_build_snapshot(0, 6), 0);
    EXPECT_EQ(view_words(0, 48), words);
    EXPECT_EQ(pantry_patterns_snapshot_word_count, 48);
    EXPECT_EQ(view_hash(), 0xD8ACFF7Eu);
    for (int32_t viewer : {2, -1, 6}) {
        pantry_patterns_snapshot_word_count = 48;
        pantry_patterns_snapshot_hash = 1;
        EXPECT_EQ(pantry_patterns_build_snapshot(viewer, 7), 0) << viewer;
        EXPECT_EQ(pantry_patterns_snapshot_word_count, 0);
        EXPECT_EQ(pantry_patterns_snapshot_hash, 0);
        EXPECT_EQ(view_words(0, 48), words);
    }
}

TEST_F(PantryPatterns, WholeGamesOfChoiceZero) {
    // Seed 4 (variant 1), three seats.
    ASSERT_EQ(pantry_patterns_start(4, 7, 3, 0), 1);
    play_choice_zero_to_the_end();
    ASSERT_EQ(pantry_patterns_build_snapshot(2, pantry_patterns_revision), 48);
    EXPECT_EQ(view_words(20, 18), (std::vector<int32_t>{13, 26, 3, 13, 26, 3, 13, 26, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(view_words(38, 6), (std::vector<int32_t>{6, 6, 6, 0, 0, 0}));
    EXPECT_EQ(pantry_patterns_winner_mask, 7);
    EXPECT_EQ(pantry_patterns_revision, 10);
    EXPECT_EQ(pantry_patterns_round, 3);
    EXPECT_EQ(pantry_patterns_current_seat, -1);
    EXPECT_EQ(view_words(1, 1), std::vector<int32_t>{2});
    EXPECT_EQ(view_hash(), 0x618E41D5u);

    // Seed 5 (variant 2), two seats.
    ASSERT_EQ(pantry_patterns_start(5, 3, 2, 0), 1);
    play_choice_zero_to_the_end();
    ASSERT_EQ(pantry_patterns_build_snapshot(0, pantry_patterns_revision), 48);
    EXPECT_EQ(view_words(20, 7), (std::vector<int32_t>{23, 5, 14, 23, 5, 14, 0}));
    EXPECT_EQ(view_hash(), 0x02AD6C4Du);
}

// One table of the rules: each row starts a fresh game, plays `before` with
// choice 0 from the current seat, then sends one action.
TEST_F(PantryPatterns, RulesTable) {
    struct Row {
        const char *what;
        int32_t seed, mask, count, before;
        int32_t seat, sequence_offset, choice, repair;
        int32_t result;
        bool uses_sequence;  // the seat's sequence and the revision advance
        bool places;         // the move count advances
    };
    const Row rows[] = {
        {"placed", 5, 3, 2, 0, 0, 1, 0, 0, 0, true, true},
        {"seat outside 0..5", 5, 3, 2, 0, 6, 1, 0, 0, 3, false, false},
        {"seat not in the mask", 5, 5, 2, 0, 1, 1, 0, 0, 3, false, false},
        {"sequence repeated", 5, 3, 2, 1, 0, 0, 0, 0, 6, false, false},
        {"sequence skipped", 5, 3, 2, 0, 0, 2, 0, 0, 6, false, false},
        {"not the seat's turn", 5, 3, 2, 0, 1, 1, 0, 0, 9, true, false},
        {"choice 6", 5, 3, 2, 0, 0, 1, 6, 0, 8, true, false},
        {"choice -1", 5, 3, 2, 0, 0, 1, -1, 0, 8, true, false},
        {"repair 2", 5, 3, 2, 0, 0, 1, 0, 2, 8, true, false},
        {"repair 1 does not repair", 5, 3, 2, 1, 1, 1, 1, 1, 7, true, false},
        {"any item fits lane 0", 3, 3, 2, 0, 0, 1, 5, 0, 0, true, true},
        {"variant 0 repeats no shape", 3, 3, 2, 1, 1, 1, 3, 0, 7, true, false},
        {"variant 1 base shape fits", 4, 3, 2, 1, 1, 1, 2, 0, 0, true, true},
        {"variant 1 repeated shape", 4, 3, 2, 2, 0, 1, 4, 0, 7, true, false},
        {"finished game", 5, 3, 2, 6, 0, 1, 0, 0, 12, true, false},
        {"mask 5 turns to seat 2", 5, 5, 2, 1, 2, 1, 0, 0, 0, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(pantry_patterns_start(row.seed, row.mask, row.count, 0), 1);
        for (int32_t i = 0; i < row.before; ++i) ASSERT_EQ(play(pantry_patterns_current_seat, 0), 0);
        int32_t seat_slot = row.seat >= 0 && row.seat < 6 ? row.seat : 0;
        int32_t sequence = pantry_patterns_last_processed_sequence[seat_slot] + row.sequence_offset;
        int32_t revision = pantry_patterns_revision;
        int32_t moves = pantry_patterns_move_count;
        EXPECT_EQ(pantry_patterns_submit(row.seat, sequence, row.choice, row.repair), row.result);
        EXPECT_EQ(pantry_patterns_last_result, row.result);
        EXPECT_EQ(pantry_patterns_response_result, row.result);
        EXPECT_EQ(pantry_patterns_response_seat, row.seat);
        EXPECT_EQ(pantry_patterns_response_sequence, sequence);
        EXPECT_EQ(pantry_patterns_revision, revision + (row.uses_sequence ? 1 : 0));
        EXPECT_EQ(pantry_patterns_ack_revision, pantry_patterns_revision);
        if (row.uses_sequence) {
            EXPECT_EQ(pantry_patterns_last_processed_sequence[row.seat], sequence);
            EXPECT_EQ(pantry_patterns_ack_value, sequence);
        }
        EXPECT_EQ(pantry_patterns_move_count, moves + (row.places ? 1 : 0));
        EXPECT_EQ(pantry_patterns_repairs, 0);
    }
    // Seats 0 and 2 alternate.
    ASSERT_EQ(pantry_patterns_start(5, 5, 2, 0), 1);
    std::vector<int32_t> turns;
    for (int32_t i = 0; i < 4; ++i) {
        turns.push_back(pantry_patterns_current_seat);
        ASSERT_EQ(play(pantry_patterns_current_seat, 0), 0);
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{0, 2, 0, 2}));
}

TEST_F(PantryPatterns, TiedTopScoresAllWin) {
    // Seed 4 (variant 1): seat 0 takes choice 1 once, so seats 1 and 2 lead.
    ASSERT_EQ(pantry_patterns_start(4, 7, 3, 0), 1);
    ASSERT_EQ(play(0, 1), 0);
    play_choice_zero_to_the_end();
    EXPECT_EQ((std::vector<int32_t>{pantry_patterns_scores[0], pantry_patterns_scores[1], pantry_patterns_scores[2]}),
              (std::vector<int32_t>{5, 6, 6}));
    EXPECT_EQ(pantry_patterns_winner_mask, 6);
}

// Whether every lane reachable by fitting choices, from lane p on, offers the
// seat to move at least one fitting choice. A lane's fitting items depend
// only on the lane and the item before it, so each pair is explored once.
bool every_reachable_lane_fits(int32_t p, std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> &seen,
                               int32_t &stuck_lane) {
    std::set<std::tuple<int32_t, int32_t, int32_t>> fitting;
    for (int32_t choice = 0; choice < kPantryChoices; ++choice) {
        int32_t shape = pantry_patterns_item_shape(p, choice);
        int32_t color = pantry_patterns_item_color(p, choice);
        int32_t mark = pantry_patterns_item_mark(p, choice);
        if (pantry_patterns_item_fits(p, shape, color, mark)) fitting.insert({shape, color, mark});
    }
    if (fitting.empty()) {
        stuck_lane = p;
        return false;
    }
    if (p + 1 == kPantryLanes) return true;
    for (const auto &[shape, color, mark] : fitting) {
        if (!seen.insert({p + 1, shape, color, mark}).second) continue;
        pantry_patterns_lane_shape[p] = shape;
        pantry_patterns_lane_color[p] = color;
        pantry_patterns_lane_mark[p] = mark;
        if (!every_reachable_lane_fits(p + 1, seen, stuck_lane)) return false;
    }
    return true;
}

TEST_F(PantryPatterns, VariantsOneAndTwoAlwaysOfferAFittingChoice) {
    std::vector<int32_t> seeds;
    for (int32_t seed = 1; seed <= 2000; ++seed) seeds.push_back(seed);
    for (int64_t seed = INT32_MAX - 299; seed <= INT32_MAX; ++seed) seeds.push_back(static_cast<int32_t>(seed));
    int32_t explored = 0;
    for (int32_t seed : seeds) {
        if (seed % 3 == 0) continue;
        ASSERT_EQ(pantry_patterns_start(seed, 63, 6, 0), 1);
        std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> seen;
        int32_t stuck_lane = -1;
        ASSERT_TRUE(every_reachable_lane_fits(0, seen, stuck_lane)) << "seed " << seed << " lane " << stuck_lane;
        explored += 1;
    }
    EXPECT_EQ(explored, 1534);
}

TEST_F(PantryPatterns, VariantZeroStallsAfterARepeatedShapeInLaneZero) {
    ASSERT_EQ(pantry_patterns_start(3, 3, 2, 0), 1);
    ASSERT_EQ(play(0, 3), 0);
    for (int32_t choice = 0; choice < kPantryChoices; ++choice) {
        for (int32_t repair : {0, 1}) EXPECT_EQ(play(1, choice, repair), 7) << choice;
    }
    EXPECT_EQ(pantry_patterns_phase, 1);
    EXPECT_EQ(pantry_patterns_move_count, 1);
    EXPECT_EQ(pantry_patterns_current_seat, 1);
}

// Restored states no game makes: the next lane outside the 18 lanes, and a
// seat count of 0 or -1 as the divisor of the round. A lane outside the row
// reads as shape 0 and takes no item.
TEST_F(PantryPatterns, RestoredLaneAndSeatCountOutOfRange) {
    struct Case {
        int32_t move_count, active_count;
        int32_t round;            // after seat 0 places choice 0
        int32_t repeated_result;  // then seat 1's choice 3, which copies the lane before
    };
    const Case cases[] = {
        {18, 2, 9, 7},        {1000, 2, 500, 0},          {-3, 2, -1, 7}, {INT32_MIN, 2, (INT32_MIN + 1) / 2, 0},
        {2, 0, 0, 7},         {INT32_MAX, -1, INT32_MIN, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move_count);
        ASSERT_EQ(pantry_patterns_start(4, 3, 2, 0), 1);  // variant 1: choice 0 always fits
        const std::vector<int32_t> shapes(pantry_patterns_lane_shape, pantry_patterns_lane_shape + kPantryLanes);
        pantry_patterns_move_count = c.move_count;
        pantry_patterns_active_count = c.active_count;
        pantry_patterns_max_moves = INT32_MAX;
        EXPECT_EQ(play(0, 0), 0);
        EXPECT_EQ(pantry_patterns_move_count, static_cast<int32_t>(static_cast<uint32_t>(c.move_count) + 1));
        EXPECT_EQ(pantry_patterns_round, c.round);
        EXPECT_EQ(play(1, 3), c.repeated_result);
        if (c.move_count < 0 || c.move_count >= kPantryLanes) {
            EXPECT_EQ(std::vector<int32_t>(pantry_patterns_lane_shape, pantry_patterns_lane_shape + kPantryLanes),
                      shapes);
        }
        EXPECT_EQ(pantry_patterns_build_snapshot(0, pantry_patterns_revision), 48);
    }
}

class PantryPatternsFrame : public FamilyGameFrameTest {};

// Game 24 through the frame: the frame passes the seat's ordinal as the
// game's sequence and the second argument as the repair.
TEST_F(PantryPatternsFrame, RulesTable) {
    const std::vector<FrameAct> six_placements = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    const std::vector<FrameRule> rules = {
        {"placed", {}, {0, 0, 0}, 0, true, 1, 1, nullptr},
        {"not the seat's turn", {}, {1, 0, 0}, 9, true, 1, 0, nullptr},
        {"second argument is the repair", {}, {0, 0, 2}, 8, true, 1, 0, nullptr},
        {"does not fit", {{0, 0, 0}}, {1, 1, 0}, 7, true, 1, 0, nullptr},
        {"finished", six_placements, {0, 0, 0}, 12, true, 1, 0, nullptr},
        {"seat outside the table", {}, {2, 0, 0}, 6, false, 0, 0, nullptr},
        {"the game's sequence out of step", {}, {0, 0, 0}, 6, false, 0, 0,
         [] { pantry_patterns_last_processed_sequence[0] = 5; }},
    };
    run_rules(24, 5, 2, rules, &pantry_patterns_revision, &pantry_patterns_move_count);

    ASSERT_EQ(start(24, 5, 2), 1);
    ASSERT_EQ(act(24, 0, 0), 0);
    ASSERT_EQ(act(24, 1, 0), 0);
    expect_frame_view(24, 1, pantry_patterns_snapshot_words, 48, 1);
    EXPECT_EQ(pantry_patterns_round, 1);
}

}  // namespace
}  // namespace guest_test
