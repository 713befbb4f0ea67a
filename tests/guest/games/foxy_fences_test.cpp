// Foxy fences, driven through the shared-table frame as a restored room
// would drive it: the seeded layouts, the views and games with their check
// words and hashes (golden values computed outside the program), the rules
// as a table, the end by fences alone and by the turn limit, and a restored
// seat count past the game's four seats.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/foxy_fences.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

constexpr int32_t kFoxy = 28;

template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], size_t count = N) {
    return std::vector<int32_t>(values, values + count);
}

class FoxyFences : public FamilyGameFrameTest {
protected:
    // A turn through the frame: (seat, route edge, fence edge).
    void play(const std::vector<FrameAct> &turns) {
        for (const FrameAct &t : turns) ASSERT_EQ(act(kFoxy, t.seat, t.first, t.second), 0) << t.seat << " " << t.first;
    }
};

TEST_F(FoxyFences, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    fill_prefix("foxy_fences_", 77);
    family_table_reset_all();
    expect_prefix_reset("foxy_fences_", {{"foxy_fences_current_seat", -1},
                                         {"foxy_fences_last_route_edge", -1},
                                         {"foxy_fences_last_route_seat", -1},
                                         {"foxy_fences_edge_owner", -1},
                                         {"foxy_fences_fences_remaining", 2},
                                         {"foxy_fences_guest_viewer", -1},
                                         {"foxy_fences_network_response_seat", -1},
                                         {"foxy_fences_network_response_result", 7}});
    EXPECT_EQ(foxy_fences_build_snapshot(0), 0);  // nothing started

    ASSERT_EQ(start(kFoxy, 8, 2), 1);
    play({{0, 0, -1}});
    const std::vector<uint8_t> before = write_image();
    struct Refused {
        int32_t seed, mask, count, epoch;
    };
    const Refused refused[] = {{0, 3, 2, 1}, {5, 3, 2, 0}, {5, 31, 5, 1}, {5, 5, 2, 1},
                               {5, 1, 1, 1}, {5, 7, 2, 1}, {5, -1, 2, 1}};
    for (const Refused &r : refused) {
        EXPECT_EQ(foxy_fences_start(r.seed, r.mask, r.count, r.epoch), 0) << r.seed << " " << r.mask;
    }
    EXPECT_EQ(write_image(), before);
    // Five seats pass the frame's own tests; the game takes four at most.
    EXPECT_EQ(family_table_start(kFoxy, 5, 31, 5, 1), 0);
    EXPECT_EQ(family_table_active_game_id, 0);
}

TEST_F(FoxyFences, SeedsChooseTheClosedEdgeAndTheFirstSeat) {
    struct Case {
        int32_t seed, seats, layout, first_seat, closed_edge;
    };
    const Case cases[] = {{8, 2, 0, 0, 3}, {5, 4, 1, 1, 2}, {INT_MAX, 4, 1, 3, 2}, {7, 3, 1, 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_EQ(start(kFoxy, c.seed, c.seats), 1);
        EXPECT_EQ(foxy_fences_layout_variant, c.layout);
        EXPECT_EQ(foxy_fences_current_seat, c.first_seat);
        for (int32_t edge = 0; edge < kFoxyEdges; ++edge) {
            EXPECT_EQ(foxy_fences_edge_owner[edge], edge == c.closed_edge ? -2 : -1) << edge;
        }
        EXPECT_EQ(foxy_fences_epoch, 1);
    }
}

TEST_F(FoxyFences, FirstViewOfSeedSeven) {
    ASSERT_EQ(start(kFoxy, 7, 3), 1);
    expect_frame_view(kFoxy, 0, foxy_fences_snapshot_words, 32, 0);
    const int32_t check = -1292079960;
    EXPECT_EQ(family_words(), (std::vector<int32_t>{1, 1, 7, 1, 0, 1, 0, 0, 7, 3, 0, check, 0, 80, 0, 0,
                                                    0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1,     0, 0,  6, -1}));
    EXPECT_EQ(foxy_fences_snapshot_hash, -1547553676);
    EXPECT_EQ(foxy_fences_snapshot_word_count, 32);
    // A viewer outside the seats: nothing built, count and hash zeroed.
    EXPECT_EQ(foxy_fences_build_snapshot(3), 0);
    EXPECT_EQ(foxy_fences_snapshot_word_count, 0);
    EXPECT_EQ(foxy_fences_snapshot_hash, 0);
    EXPECT_EQ(foxy_fences_snapshot_words[11], check);  // the words are kept
}

TEST_F(FoxyFences, TheFoxReachesTheGoalForTheSeatThatMovesIt) {
    ASSERT_EQ(start(kFoxy, 8, 2), 1);
    play({{0, 0, -1}, {1, 2, 9}, {0, 6, -1}, {1, 8, -1}});
    EXPECT_EQ(foxy_fences_phase, 2);
    EXPECT_EQ(foxy_fences_outcome, 1);
    EXPECT_EQ(foxy_fences_winner_mask, 2);
    EXPECT_EQ(foxy_fences_turn_count, 4);
    EXPECT_EQ(foxy_fences_fox_node, 6);
    EXPECT_EQ(foxy_fences_current_seat, -1);
    expect_frame_view(kFoxy, 1, foxy_fences_snapshot_words, 32, 4);
    EXPECT_EQ(foxy_fences_snapshot_words[13], 77);  // fences left 2, 1, 2, 2 in base 3
    EXPECT_EQ(foxy_fences_snapshot_words[11], 1285457055);
    EXPECT_EQ(foxy_fences_snapshot_hash, -386839758);
    // After the end every action is 12 and still takes its ordinal.
    EXPECT_EQ(act(kFoxy, 0, 5, -1), 12);
    EXPECT_EQ(foxy_fences_last_processed_sequence[0], 3);
    EXPECT_EQ(foxy_fences_revision, 5);
}

// A fence alone can close the fox's last open edge; then the most fences
// win, ties together.
TEST_F(FoxyFences, FencesAloneBoxTheFoxIn) {
    struct Case {
        const char *what;
        std::vector<FrameAct> turns;
        int32_t fox_node, winner_mask;
    };
    const Case cases[] = {
        {"both fence the start node", {{0, -1, 0}, {1, -1, 1}}, 0, 3},
        {"boxed in on node 2", {{0, 1, 0}, {1, -1, 4}, {0, -1, 5}}, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(start(kFoxy, 2, 2), 1);
        play(c.turns);
        EXPECT_EQ(foxy_fences_phase, 2);
        EXPECT_EQ(foxy_fences_outcome, 2);
        EXPECT_EQ(foxy_fences_fox_node, c.fox_node);
        EXPECT_EQ(foxy_fences_winner_mask, c.winner_mask);
        EXPECT_EQ(foxy_fences_current_seat, -1);
    }
}

// Nine edges are open at start and every turn closes at least one, so play
// ends by the ninth turn; only a restored turn count reaches the limit of
// twelve, and the goal still comes before it.
TEST_F(FoxyFences, TheTurnLimitFromARestoredTurnCount) {
    struct Case {
        const char *what;
        int32_t restored_turns, route;
        int32_t phase, outcome, winner_mask, next_seat;
    };
    const Case cases[] = {
        {"the goal in the twelfth turn", 11, 7, 2, 1, 1, -1},
        {"the twelfth turn misses the goal", 11, 9, 2, 2, 3, -1},
        {"the eleventh turn plays on", 10, 9, 1, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(start(kFoxy, 8, 2), 1);
        foxy_fences_turn_count = c.restored_turns;
        foxy_fences_fox_node = 4;
        ASSERT_EQ(act(kFoxy, 0, c.route, -1), 0);
        EXPECT_EQ(foxy_fences_turn_count, c.restored_turns + 1);
        EXPECT_EQ(foxy_fences_phase, c.phase);
        EXPECT_EQ(foxy_fences_outcome, c.outcome);
        EXPECT_EQ(foxy_fences_winner_mask, c.winner_mask);
        EXPECT_EQ(foxy_fences_current_seat, c.next_seat);
    }
}

// Game 28 through the frame: seed 8, two seats, edge 3 closed, seat 0 first.
// The first argument is the route edge, the second the fence edge.
TEST_F(FoxyFences, RulesTable) {
    const std::vector<FrameRule> rules = {
        {"walk", {}, {0, 0, -1}, 0, true, 1, 1, nullptr},
        {"fence only", {}, {0, -1, 5}, 0, true, 1, 1, nullptr},
        {"walk and fence", {}, {0, 1, 9}, 0, true, 1, 1, nullptr},
        {"neither", {}, {0, -1, -1}, 8, true, 1, 0, nullptr},
        {"fence on the edge walked", {}, {0, 0, 0}, 8, true, 1, 0, nullptr},
        {"third fence", {{0, -1, 4}, {1, -1, 5}, {0, -1, 6}, {1, -1, 7}}, {0, -1, 8}, 8, true, 1, 0, nullptr},
        {"route away from the fox", {}, {0, 2, -1}, 8, true, 1, 0, nullptr},
        {"route along the closed edge", {{0, 0, -1}}, {1, 3, -1}, 8, true, 1, 0, nullptr},
        {"route along a fenced edge", {{0, -1, 1}}, {1, 1, -1}, 8, true, 1, 0, nullptr},
        {"back along the walked edge", {{0, 0, -1}}, {1, 0, -1}, 8, true, 1, 0, nullptr},
        {"route edge 10", {}, {0, 10, -1}, 8, true, 1, 0, nullptr},
        {"fence edge -5", {}, {0, 0, -5}, 8, true, 1, 0, nullptr},
        {"not the seat's turn", {}, {1, 0, -1}, 8, true, 1, 0, nullptr},
        {"seat not active",
         {},
         {1, 0, -1},
         5,
         true,
         1,
         0,
         [] {
             foxy_fences_active_mask = 1;
             foxy_fences_current_seat = 1;
         }},
        {"finished", {{0, -1, 0}, {1, -1, 1}}, {0, 0, -1}, 12, true, 1, 0, nullptr},
        {"seat outside the table", {}, {2, 0, -1}, 6, false, 0, 0, nullptr},
        {"the game's ordinal out of step",
         {},
         {0, 0, -1},
         6,
         false,
         0,
         0,
         [] { foxy_fences_last_processed_sequence[0] = 2; }},
    };
    run_rules(kFoxy, 8, 2, rules, &foxy_fences_revision, &foxy_fences_turn_count);

    // The turn passes over the active seats in order; a refusal keeps it.
    ASSERT_EQ(start(kFoxy, 7, 3), 1);
    EXPECT_EQ(act(kFoxy, 1, -1, -1), 8);
    EXPECT_EQ(foxy_fences_current_seat, 1);
    play({{1, 0, -1}, {2, 3, -1}});
    EXPECT_EQ(foxy_fences_current_seat, 0);
}

// Called directly, a turn that is not the game's turn count is refused like
// another seat's: the frame always passes the count itself.
TEST_F(FoxyFences, ATurnOtherThanTheCountIsRefused) {
    ASSERT_EQ(foxy_fences_start(8, 3, 2, 4), 1);
    EXPECT_EQ(foxy_fences_submit(1, 0, 0, -1, 1), 8);
    EXPECT_EQ(foxy_fences_revision, 1);
    EXPECT_EQ(foxy_fences_submit(0, 0, 0, -1, 2), 0);
    EXPECT_EQ(foxy_fences_fox_node, 1);
    EXPECT_EQ(foxy_fences_epoch, 4);
}

// A restored image with a seat count of 8 (frame and game): the game checks
// the seat against that count only, so seat 6 reaches its per-seat record,
// which has four entries. The record reads 0 and writes nothing; the turn
// then refuses the seat.
TEST_F(FoxyFences, ARestoredSeatCountPastFourSeats) {
    ASSERT_EQ(start(kFoxy, 8, 2), 1);
    family_table_active_count = 8;
    family_table_active_mask = 255;
    foxy_fences_active_count = 8;
    const std::vector<int32_t> ordinals = first_of(foxy_fences_last_processed_sequence);
    const std::vector<int32_t> remaining = first_of(foxy_fences_fences_remaining);

    EXPECT_EQ(act(kFoxy, 6, 0, 1), 8);  // not the current seat
    foxy_fences_current_seat = 6;
    EXPECT_EQ(act(kFoxy, 6, 0, 1), 6);  // the frame's ordinal 2 against a record of 0
    family_table_gameplay_ordinal[6] = 0;
    EXPECT_EQ(act(kFoxy, 6, 0, 1), 5);  // the current seat, but not active
    EXPECT_EQ(first_of(foxy_fences_last_processed_sequence), ordinals);
    EXPECT_EQ(first_of(foxy_fences_fences_remaining), remaining);
    EXPECT_EQ(foxy_fences_revision, 2);
    EXPECT_EQ(foxy_fences_turn_count, 0);
    EXPECT_EQ(foxy_fences_edge_owner[0], -1);
    EXPECT_EQ(foxy_fences_build_snapshot(6), 0);
}

}  // namespace
}  // namespace guest_test
