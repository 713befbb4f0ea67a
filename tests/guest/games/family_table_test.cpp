// The shared-table frame: its start tests, the per-seat numbering of
// actions, the family snapshot and its visible hash, the dispatch table's
// rows driven through the real games, and reset.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "family_frame_rules.h"
#include "family_table_fixture.h"
#include "guest/games/family/corner_keepers.h"
#include "guest/games/family/family_table_dispatch.h"
#include "guest/games/family/pebble_current.h"
#include "guest/games/family/riverstep_rescue.h"
#include "guest/games/family/takeaway_towers.h"
#include "guest_state_support.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using namespace family_games;

template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], size_t count) {
    return std::vector<int32_t>(values, values + count);
}

struct FrameState {
    int32_t game, mask, count, epoch;
    bool operator==(const FrameState &) const = default;
};

FrameState frame_state(void) {
    return {family_table_active_game_id, family_table_active_mask, family_table_active_count,
            family_table_active_epoch};
}

TEST_F(FamilyTableTest, StartsOnlyPastItsOwnTestsAndWithTheGamesAcceptance) {
    EXPECT_EQ(family_table_start(21, 1, 3, 2, 4), 1);
    EXPECT_EQ(frame_state(), (FrameState{21, 3, 2, 4}));

    struct Refusal {
        const char *name;
        int32_t game, seed, mask, count, epoch;
    };
    const Refusal refusals[] = {
        {"game 20", 20, 1, 3, 2, 9},  {"game 31", 31, 1, 3, 2, 9},
        {"seed 0", 21, 0, 3, 2, 9},   {"mask 5 with 2 seats", 21, 1, 5, 2, 9},
        {"one seat", 21, 1, 1, 1, 9}, {"nine seats", 21, 1, 511, 9, 9},
        {"epoch 0", 21, 1, 3, 2, 0},  {"negative mask", 21, 1, -1, 2, 9},
    };
    family_table_gameplay_ordinal[1] = 5;
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(family_table_start(r.game, r.seed, r.mask, r.count, r.epoch), 0);
        EXPECT_EQ(frame_state(), (FrameState{21, 3, 2, 4}));
        EXPECT_EQ(family_table_gameplay_ordinal[1], 5);
    }

    // Five seats pass the frame's tests, and corner keepers refuses them:
    // the new epoch stays, no game is active and nothing reaches a game.
    family_table_reset_all();
    EXPECT_EQ(family_table_start(21, 1, 31, 5, 2), 0);
    EXPECT_EQ(frame_state(), (FrameState{0, 0, 0, 2}));
    EXPECT_EQ(family_table_submit(21, 0, 1, 0, 0), 6);
    EXPECT_EQ(family_table_submit(0, 0, 1, 0, 0), 6);
    EXPECT_EQ(family_table_build_snapshot(21, 0, 1), 0);
    EXPECT_EQ(corner_keepers_revision, 0);
}

// Riverstep rescue (seed 7, two seats, layout 1) answers seat 1's actions:
// a step, a step out of turn (9) or, with its record of the seat's
// ordinals restored ahead, 6; then a step after seat 0 has moved. Each game
// records the ordinal it was passed.
TEST_F(FamilyTableTest, NumbersASeatsActionsByTheResultsTheGameGave) {
    struct Step {
        int32_t sequence, target, answer, ordinal_passed;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int32_t ordinal_after, sequence_after;
    };
    const Case cases[] = {
        {"answered 0, 9, 0", {{3, 1, 0, 1}, {5, 2, 9, 2}, {9, 0, 0, 3}}, 3, 9},
        {"answered 0, 6, 0", {{3, 1, 0, 1}, {5, 2, 6, 2}, {9, 0, 0, 2}}, 2, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(family_table_start(29, 7, 3, 2, 1), 1);
        ASSERT_EQ(family_table_submit(29, 0, 1, kRiverstepStep, 1), 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            if (i == 2) {  // seat 0 passes the turn back to seat 1
                ASSERT_EQ(family_table_submit(29, 0, 2, kRiverstepStep, 3), 0);
            }
            if (step.answer == 6) riverstep_rescue_last_sequence[1] = 5;
            EXPECT_EQ(family_table_submit(29, 1, step.sequence, kRiverstepStep, step.target), step.answer);
            if (step.answer == 6) {
                EXPECT_EQ(riverstep_rescue_last_sequence[1], 5);
                riverstep_rescue_last_sequence[1] = step.ordinal_passed - 1;
            } else {
                EXPECT_EQ(riverstep_rescue_last_sequence[1], step.ordinal_passed);
            }
        }
        EXPECT_EQ(family_table_gameplay_ordinal[1], c.ordinal_after);
        EXPECT_EQ(family_table_last_session_sequence[1], c.sequence_after);
        EXPECT_EQ(family_table_gameplay_ordinal[0], 2);
        EXPECT_EQ(riverstep_rescue_position[1], 0);
    }
}

TEST_F(FamilyTableTest, RefusesActionsForAnotherGameSeatOrAnOldSequence) {
    ASSERT_EQ(family_table_start(21, 1, 3, 2, 1), 1);  // seat 1 moves first
    ASSERT_EQ(family_table_submit(21, 1, 4, 0, 0), 0);
    EXPECT_EQ(family_table_submit(22, 0, 1, 1, 0), 6);
    EXPECT_EQ(family_table_submit(21, 2, 1, 1, 0), 6);
    EXPECT_EQ(family_table_submit(21, -1, 1, 1, 0), 6);
    EXPECT_EQ(family_table_submit(21, 1, 4, 1, 0), 6);
    EXPECT_EQ(corner_keepers_revision, 1);
    EXPECT_EQ(family_table_gameplay_ordinal[1], 1);
    // Edge 0 closed nothing and passed the turn: the game answers 9 and the
    // frame counts it.
    EXPECT_EQ(family_table_submit(21, 1, 5, 1, 0), 9);
    EXPECT_EQ(family_table_gameplay_ordinal[1], 2);
    EXPECT_EQ(family_table_last_session_sequence[1], 5);
}

TEST_F(FamilyTableTest, BuildsCornerKeepersFirstViewWithItsVisibleHash) {
    ASSERT_EQ(family_table_start(21, 1, 3, 2, 5), 1);
    ASSERT_EQ(family_table_build_snapshot(21, 0, 7), 50);
    std::vector<int32_t> expected = {1, 1, 0, 3, 2, 1, 0, 0, 0};
    expected.insert(expected.end(), 8, 0);
    expected.insert(expected.end(), 33, -1);
    EXPECT_EQ(family_words(), expected);
    EXPECT_EQ(words_of(family_table_snapshot_words), [&] {
        std::vector<int32_t> all = expected;
        all.resize(64, 0);
        return all;
    }());
    EXPECT_EQ(family_table_snapshot_visible_hash, -1628302487);
    EXPECT_EQ(family_table_snapshot_game_id, 21);
    EXPECT_EQ(family_table_snapshot_viewer_seat, 0);
    EXPECT_EQ(family_table_snapshot_session_revision, 7);
    EXPECT_EQ(family_table_snapshot_session_ack, 0);
    EXPECT_EQ(family_table_snapshot_simulation_value, 0);

    // The ack is the viewer's last sequence; the progress value the turns.
    ASSERT_EQ(family_table_submit(21, 1, 12, 5, 0), 0);
    ASSERT_EQ(family_table_build_snapshot(21, 1, 8), 50);
    EXPECT_EQ(family_table_snapshot_session_ack, 12);
    EXPECT_EQ(family_table_snapshot_simulation_value, 1);
    EXPECT_EQ(family_table_visible_hash(21, 1, 8), family_table_snapshot_visible_hash);
}

TEST_F(FamilyTableTest, RefusedViewsLeaveTheWholeSnapshotZero) {
    ASSERT_EQ(family_table_start(21, 1, 3, 2, 1), 1);
    struct View {
        const char *name;
        int32_t game, seat, revision;
    };
    const View refused[] = {
        {"revision -1", 21, 0, -1}, {"seat 2 of two", 21, 2, 3}, {"seat -1", 21, -1, 3}, {"another game", 22, 0, 3}};
    for (const View &v : refused) {
        SCOPED_TRACE(v.name);
        ASSERT_EQ(family_table_build_snapshot(21, 0, 2), 50);
        EXPECT_EQ(family_table_build_snapshot(v.game, v.seat, v.revision), 0);
        EXPECT_TRUE(family_snapshot_clear());
    }
    // A view the game itself refuses (a seat its restored mask leaves out,
    // or a restored revision of 0) is refused whole as well.
    family_table_reset_all();
    ASSERT_EQ(family_table_start(30, 3, 3, 2, 1), 1);
    const std::function<void()> refusals[] = {[] { shape_swap_shop_active_mask = 1; },
                                              [] { shape_swap_shop_revision = 0; }};
    for (const auto &restore : refusals) {
        ASSERT_EQ(family_table_build_snapshot(30, 1, 2), 48);
        restore();
        EXPECT_EQ(family_table_build_snapshot(30, 1, 2), 0);
        EXPECT_TRUE(family_snapshot_clear());
        ASSERT_EQ(family_table_start(30, 3, 3, 2, 1), 1);
    }
}

// A seat is in a mask when (mask div 2^seat) rem 2 = 1, so a negative mask
// holds no seat (a shift and a bit test would find some); each game tests
// only its own seats.
TEST_F(FamilyTableTest, SeatMasksAreReadByTruncatingDivision) {
    struct Case {
        int32_t mask, seat;
        bool frame, game;  // the frame's seats 0..7, the games' 0..3
    };
    const Case cases[] = {
        {3, 1, true, true},     {3, 2, false, false},           {-1, 0, false, false},
        {-2, 1, false, false},  {-2147483647, 0, false, false}, {255, 7, true, false},
        {255, 8, false, false}, {15, -1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " seat " << c.seat);
        EXPECT_EQ(family_table_seat_in_mask(c.mask, c.seat), c.frame);
        EXPECT_EQ(corner_keepers_seat_in_mask(c.mask, c.seat), c.game);
        EXPECT_EQ(pebble_current_seat_in_mask(c.mask, c.seat), c.game);
        EXPECT_EQ(takeaway_towers_seat_in_mask(c.mask, c.seat), c.game);
    }
    // A restored negative mask leaves every seat out of the game.
    ASSERT_EQ(corner_keepers_start(3, 2, 1), 1);
    corner_keepers_active_mask = -1;
    EXPECT_EQ(corner_keepers_submit(1, 0, 1), 3);
    EXPECT_EQ(corner_keepers_build_snapshot(0), 0);
}

TEST_F(FamilyTableTest, VisibleHashOfNoWords) {
    family_table_snapshot_word_count = 0;
    EXPECT_EQ(family_table_visible_hash(23, 2, 100), 23 * 31 + 2 * 37 + 100 * 41 + 17);
}

// A `.max_length` below the view's words is possible only in a restored
// image: the copy fails (view 0, snapshot clear) and corner keepers' own
// hash reads the words past it as 0.
TEST_F(FamilyTableTest, AViewArrayShrunkByARestoreIsNotCopied) {
    ASSERT_EQ(family_table_start(21, 1, 3, 2, 1), 1);
    corner_keepers_snapshot_words_max_length = 49;
    EXPECT_EQ(family_table_build_snapshot(21, 0, 7), 0);
    EXPECT_TRUE(family_snapshot_clear());
    EXPECT_FALSE(family_table_copy_snapshot_words(talvex::fnv1a("corner_keepers_snapshot_words"), 50));
    EXPECT_TRUE(family_table_copy_snapshot_words(talvex::fnv1a("corner_keepers_snapshot_words"), 49));

    // Word 49 (cell 8's owner, -1) is left out of the hash: 73 h + 0.
    int32_t shrunk = corner_keepers_snapshot_state_hash;
    corner_keepers_snapshot_words_max_length = 50;
    ASSERT_EQ(corner_keepers_build_snapshot(0), 1);
    EXPECT_EQ(corner_keepers_snapshot_state_hash, static_cast<int32_t>(static_cast<uint32_t>(shrunk) - 1u));
}

// One row per game id 21..30, driven through the frame with the real games:
// the start (with the epoch where the row passes it), an action whose
// arguments only the row's order makes acceptable, the view copied by the
// row's key and count, the progress value the row names, and the reset.
struct RowCase {
    int32_t game, seed, count;
    std::vector<FrameAct> actions;  // (seat, first, second), each answered 0
    const char *view_array;
    int32_t words;
    const int32_t *view_words;
    int32_t *progress;
    int32_t progress_after;
    const int32_t *phase;
    std::function<void()> check;  // what the actions changed in the game
};

TEST_F(FamilyTableTest, EachRowStartsFeedsViewsAndResetsItsRealGame) {
    const RowCase rows[] = {
        {21,
         1,
         2,
         {{1, 5, 0}},
         "corner_keepers_snapshot_words",
         50,
         corner_keepers_snapshot_words,
         &corner_keepers_turn_count,
         1,
         &corner_keepers_phase,
         [] { EXPECT_EQ(corner_keepers_edge_owner[5], 1); }},
        // The second argument goes to neither game 22, 25 nor 26.
        {22,
         2,
         2,
         {{0, 0, 1024}},
         "pebble_current_snapshot_words",
         52,
         pebble_current_snapshot_words,
         &pebble_current_move_count,
         1,
         &pebble_current_phase,
         [] { EXPECT_EQ(pebble_current_owner[0], 0); }},
        // One stone from tower 0; swapped, tower 1 and none taken is refused.
        {23,
         2,
         2,
         {{0, 0, 1}},
         "takeaway_towers_snapshot_words",
         24,
         takeaway_towers_snapshot_words,
         &takeaway_towers_turn_count,
         1,
         &takeaway_towers_phase,
         [] { EXPECT_EQ(takeaway_towers_last_tower, 0); }},
        {24,
         5,
         2,
         {{0, 0, 0}, {1, 0, 0}},
         "pantry_patterns_snapshot_words",
         48,
         pantry_patterns_snapshot_words,
         &pantry_patterns_round,
         1,
         &pantry_patterns_phase,
         [] {
             EXPECT_EQ(pantry_patterns_move_count, 2);
             EXPECT_EQ(pantry_patterns_cooperative, 0);
         }},
        {25,
         1,
         2,
         {{0, 3, 1024}, {1, 3, 1024}},
         "treasure_tally_snapshot_words",
         48,
         treasure_tally_snapshot_words,
         &treasure_tally_expedition,
         1,
         &treasure_tally_phase,
         [] {
             EXPECT_EQ(first_of(treasure_tally_cargo, 2), (std::vector<int32_t>{3, 4}));
         }},
        {26,
         8,
         3,
         {{2, 3, 1024}},
         "signal_shuffle_snapshot_words",
         24,
         signal_shuffle_snapshot_words,
         &signal_shuffle_tick,
         0,
         &signal_shuffle_phase,
         [] {
             EXPECT_EQ(signal_shuffle_epoch, 5);
             EXPECT_EQ(signal_shuffle_accessibility_mode, 1);
             EXPECT_EQ(signal_shuffle_submitted_mask, 4);
         }},
        // Cell 5 with tile 1; swapped, cell 1 with tile 5 is refused.
        {27,
         2,
         2,
         {{0, 5, 1}, {1, 6, 2}},
         "pocket_provinces_snapshot_words",
         32,
         pocket_provinces_snapshot_words,
         &pocket_provinces_round,
         1,
         &pocket_provinces_phase,
         [] {
             EXPECT_EQ(pocket_provinces_owner[5], 0);
             EXPECT_EQ(pocket_provinces_tile[5], 1);
         }},
        // Walk edge 0 and fence edge 9; swapped, edge 9 is not at the fox.
        {28,
         8,
         2,
         {{0, 0, 9}},
         "foxy_fences_snapshot_words",
         32,
         foxy_fences_snapshot_words,
         &foxy_fences_turn_count,
         1,
         &foxy_fences_phase,
         [] {
             EXPECT_EQ(foxy_fences_epoch, 5);
             EXPECT_EQ(foxy_fences_fox_node, 1);
             EXPECT_EQ(foxy_fences_edge_owner[9], 0);
         }},
        // A step (kind 1) to position 2; swapped, a brace with target 1 is refused.
        {29,
         7,
         2,
         {{0, 1, 2}},
         "riverstep_rescue_snapshot_words",
         48,
         riverstep_rescue_snapshot_words,
         &riverstep_rescue_revision,
         2,
         &riverstep_rescue_phase,
         [] { EXPECT_EQ(riverstep_rescue_position[0], 2); }},
        // Offer A into slot 0, and slot 2 handed in; swapped, actions 0 and 2 on slots 2 and 4 are refused.
        {30,
         1,
         2,
         {{0, 2, 0}, {1, 4, 2}},
         "shape_swap_shop_snapshot_words",
         48,
         shape_swap_shop_snapshot_words,
         &shape_swap_shop_round,
         1,
         &shape_swap_shop_phase,
         [] {
             EXPECT_EQ(shape_swap_shop_hands[0], 5);
             EXPECT_EQ(first_of(shape_swap_shop_scores, 2), (std::vector<int32_t>{0, 3}));
         }},
    };
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kFamilyGameCount));
    for (const RowCase &r : rows) {
        SCOPED_TRACE(r.game);
        const FamilyGameRow *row = family_table_row(r.game);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->game_id, r.game);
        EXPECT_EQ(row->view_key, talvex::fnv1a(r.view_array));
        EXPECT_EQ(family_table_expected_word_count(r.game), r.words);

        family_table_reset_all();
        ASSERT_EQ(family_table_start(r.game, r.seed, (1 << r.count) - 1, r.count, 5), 1);
        EXPECT_EQ(*r.phase, 1);
        int32_t sequence[8] = {};
        for (const FrameAct &a : r.actions) {
            ASSERT_EQ(family_table_submit(r.game, a.seat, ++sequence[a.seat], a.first, a.second), 0) << a.seat;
        }
        EXPECT_EQ(family_table_gameplay_ordinal[r.actions[0].seat], 1);
        r.check();
        EXPECT_EQ(*r.progress, r.progress_after);

        ASSERT_EQ(family_table_build_snapshot(r.game, 1, 9), r.words);
        EXPECT_EQ(family_words(), std::vector<int32_t>(r.view_words, r.view_words + r.words));
        EXPECT_EQ(family_table_snapshot_simulation_value, r.progress_after);
        *r.progress = 44;
        EXPECT_EQ(family_table_progress_value(r.game), 44);

        family_table_reset_all();
        EXPECT_EQ(*r.phase, 0);
        EXPECT_EQ(*r.progress, 0);
        EXPECT_EQ(family_table_build_snapshot(r.game, 1, 9), 0);
    }
    EXPECT_EQ(family_table_row(20), nullptr);
    EXPECT_EQ(family_table_row(31), nullptr);
    EXPECT_EQ(family_table_expected_word_count(31), 0);
    EXPECT_EQ(family_table_progress_value(0), 0);
}

// Every global of the frame and of games 21..23, made non-zero, goes back
// to its reset value.
TEST_F(FamilyTableTest, ResetAllPutsEveryGlobalOfTheFrameAndGames21To23Back) {
    const std::map<std::string, int32_t> not_zero = {
        {"family_table_active_epoch", 1},
        {"corner_keepers_current_seat", -1},
        {"corner_keepers_edge_owner", -1},
        {"corner_keepers_cell_owner", -1},
        {"corner_keepers_last_network_decode", 3},
        {"corner_keepers_last_network_result", 7},
        {"corner_keepers_network_decoded_seat", -1},
        {"corner_keepers_network_decoded_edge", -1},
        {"corner_keepers_ack_result", 3},
        {"corner_keepers_ack_command_result", 7},
        {"corner_keepers_ack_connection", -1},
        {"corner_keepers_ack_seat", -1},
        {"corner_keepers_guest_seat", -1},
        {"corner_keepers_guest_staging_seat", -1},
        {"pebble_current_current_seat", -1},
        {"pebble_current_objective_cell", -1},
        {"pebble_current_last_seat", -1},
        {"pebble_current_last_cell", -1},
        {"pebble_current_last_result", 7},
        {"pebble_current_ack_result", 3},
        {"pebble_current_ack_command_result", 7},
        {"pebble_current_ack_connection", -1},
        {"pebble_current_ack_seat", -1},
        {"pebble_current_network_decoded_cell", -1},
        {"pebble_current_owner", -1},
        {"pebble_current_connection_for_seat", -1},
        {"takeaway_towers_current_seat", -1},
        {"takeaway_towers_last_seat", -1},
        {"takeaway_towers_last_tower", -1},
        {"takeaway_towers_last_result", 7},
        {"takeaway_towers_response_seat", -1},
        {"takeaway_towers_response_result", 7},
        {"takeaway_towers_connection_for_seat", -1},
    };
    const char *prefixes[] = {"family_table_", "corner_keepers_", "pebble_current_", "takeaway_towers_"};
    auto ours = [&](const GuestGlobalInfo &g) {
        std::string_view name = g.name;
        if (std::string_view(g.kind) == "companion") return false;
        for (const char *prefix : prefixes) {
            if (name.starts_with(prefix)) return true;
        }
        return false;
    };
    size_t checked = 0;
    for (size_t i = 0; i < guest_state_catalog_size; ++i) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (!ours(g)) continue;
        int32_t junk = std::string_view(g.type) == "bool" ? 1 : 77;
        for (uint32_t k = 0; k < g.capacity; ++k) static_cast<int32_t *>(g.address)[k] = junk;
    }
    family_table_reset_all();
    for (size_t i = 0; i < guest_state_catalog_size; ++i) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (!ours(g)) continue;
        auto found = not_zero.find(g.name);
        int32_t expected = found == not_zero.end() ? 0 : found->second;
        for (uint32_t k = 0; k < g.capacity; ++k) EXPECT_EQ(cell(g, k), expected) << g.name << "[" << k << "]";
        ++checked;
    }
    EXPECT_EQ(checked, 14u + 40u + 31u + 29u);
}

}  // namespace
}  // namespace guest_test
