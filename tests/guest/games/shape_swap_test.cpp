// Shape swap, driven through the shared-table frame as a restored room
// would drive it: the seeded hands and shop (wrapping near the top seeds),
// the views and games with their hashes (golden values computed outside the
// program), the hidden hands, the rules as a table, the hash at a restored
// .max_length, and a restored pending slot outside the hand.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/shape_swap.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

constexpr int32_t kShapeSwap = 30;

template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], size_t count = N) {
    return std::vector<int32_t>(values, values + count);
}

std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(shape_swap_shop_snapshot_words + first, shape_swap_shop_snapshot_words + first + count);
}

class ShapeSwap : public FamilyGameFrameTest {
protected:
    // Actions through the frame: (seat, action, slot), each accepted.
    void play(const std::vector<FrameAct> &actions) {
        for (const FrameAct &a : actions) {
            ASSERT_EQ(act(kShapeSwap, a.seat, a.first, a.second), 0) << a.seat << " " << a.first << " " << a.second;
        }
    }
};

TEST_F(ShapeSwap, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    fill_prefix("shape_swap_shop_", 77);
    family_table_reset_all();
    expect_prefix_reset("shape_swap_shop_", {{"shape_swap_shop_last_result", 7},
                                             {"shape_swap_shop_last_seat", -1},
                                             {"shape_swap_shop_last_slot", -1},
                                             {"shape_swap_shop_pending_slot", -1},
                                             {"shape_swap_shop_connection_for_seat", -1},
                                             {"shape_swap_shop_ack_result", 3},
                                             {"shape_swap_shop_ack_command_result", 7},
                                             {"shape_swap_shop_ack_connection", -1},
                                             {"shape_swap_shop_ack_seat", -1}});
    EXPECT_EQ(shape_swap_build_snapshot(0), 0);  // revision 0: nothing started

    ASSERT_EQ(start(kShapeSwap, 5, 2), 1);
    play({{0, 2, 1}});
    const std::vector<uint8_t> before = write_image();
    struct Refused {
        int32_t seed, mask, count;
    };
    const Refused refused[] = {{0, 3, 2}, {5, 0, 2}, {5, 64, 1}, {5, 1, 1}, {5, 127, 7}, {5, 3, 3}, {5, -1, 2}};
    for (const Refused &r : refused) {
        EXPECT_EQ(shape_swap_start(r.seed, r.mask, r.count), 0) << r.seed << " " << r.mask << " " << r.count;
    }
    EXPECT_EQ(write_image(), before);
    // The frame takes up to eight seats; the game six at most.
    EXPECT_EQ(family_table_start(kShapeSwap, 5, 127, 7, 1), 0);
    EXPECT_EQ(family_table_active_game_id, 0);
}

TEST_F(ShapeSwap, SeedsDealTheHandsAndStockTheShop) {
    struct Case {
        int32_t seed, seats;
        std::vector<int32_t> hands;
        int32_t epoch;
    };
    const Case cases[] = {
        {1, 2, {10, 13, 16, 15, 2, 5}, 30001},
        {2, 3, {1, 4, 7, 6, 9, 12, 11, 14, 1}, 30002},
        {1000000, 3, {3, 6, 9, 8, 11, 14, 13, 16, 3}, 1030000},
        // The seed sum wraps below zero: shapes -14..1.
        {400000000, 2, {-13, -10, -7, -8, -5, -2}, 400030000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_EQ(start(kShapeSwap, c.seed, c.seats), 1);
        EXPECT_EQ(first_of(shape_swap_shop_hands, c.hands.size()), c.hands);
        EXPECT_EQ(shape_swap_shop_session_epoch, c.epoch);
        for (size_t i = c.hands.size(); i < 18; ++i) EXPECT_EQ(shape_swap_shop_hands[i], 0) << i;
    }
    ASSERT_EQ(start(kShapeSwap, INT_MAX, 2), 1);
    EXPECT_EQ(shape_swap_shop_session_epoch, -2147453649);

    // The shop of each round: (wanted, offer A, offer B).
    const int32_t seed_one[3][3] = {{5, 5, 15}, {10, 12, 2}, {15, 3, 5}};
    ASSERT_EQ(start(kShapeSwap, 1, 2), 1);
    for (int32_t round = 0; round < 3; ++round) {
        EXPECT_EQ((std::vector<int32_t>{shape_swap_wanted_shape(round), shape_swap_offer_a_shape(round),
                                        shape_swap_offer_b_shape(round)}),
                  first_of(seed_one[round]))
            << round;
    }
    ASSERT_EQ(start(kShapeSwap, 2, 3), 1);
    const int32_t seed_two[3][3] = {{6, 8, 4}, {11, 15, 7}, {16, 6, 10}};
    for (int32_t round = 0; round < 3; ++round) {
        EXPECT_EQ((std::vector<int32_t>{shape_swap_wanted_shape(round), shape_swap_offer_a_shape(round),
                                        shape_swap_offer_b_shape(round)}),
                  first_of(seed_two[round]))
            << round;
    }
}

TEST_F(ShapeSwap, SeedOneViewAndItsThreeRounds) {
    ASSERT_EQ(start(kShapeSwap, 1, 2), 1);
    expect_frame_view(kShapeSwap, 0, shape_swap_shop_snapshot_words, 48, 0);
    std::vector<int32_t> expected = {1, 1, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 13, 16, 5, 5, 15, 0, 0, 0, -1};
    expected.insert(expected.end(), 6, 0);
    expected.insert(expected.end(), {1, 1, 3, 0, 5, 5, 15});
    expected.insert(expected.end(), 11, 0);
    EXPECT_EQ(family_words(), expected);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, -86237801);

    // Round 0: seat 0 keeps, seat 1 hands its 5 to the shop and gets a 1.
    play({{0, 1, 0}, {1, 4, 2}});
    EXPECT_EQ(first_of(shape_swap_shop_hands, 6), (std::vector<int32_t>{10, 13, 16, 15, 2, 1}));
    EXPECT_EQ(shape_swap_shop_last_fulfilled_mask, 2);
    // Round 1: seat 0 hands its 10 (refilled with a 5), seat 1 takes offer A.
    play({{0, 4, 0}, {1, 2, 0}});
    EXPECT_EQ(first_of(shape_swap_shop_hands, 6), (std::vector<int32_t>{5, 13, 16, 12, 2, 1}));
    EXPECT_EQ(shape_swap_shop_last_swapped_mask, 2);
    // Round 2: seat 0 takes offer B; seat 1 hands a 12, not the wanted 15.
    play({{0, 3, 1}, {1, 4, 0}});
    EXPECT_EQ(first_of(shape_swap_shop_hands, 6), (std::vector<int32_t>{5, 5, 16, 12, 2, 1}));
    EXPECT_EQ(shape_swap_shop_last_fulfilled_mask, 0);
    EXPECT_EQ(first_of(shape_swap_shop_scores, 2), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(shape_swap_shop_winner_mask, 3);
    EXPECT_EQ(shape_swap_shop_phase, 2);
    EXPECT_EQ(shape_swap_shop_round, 3);
    expect_frame_view(kShapeSwap, 1, shape_swap_shop_snapshot_words, 48, 3);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, 220418504);
    EXPECT_EQ(act(kShapeSwap, 0, 1, 0), 12);  // the game is over
}

TEST_F(ShapeSwap, ThreeSeatsEachSeeOnlyTheirOwnHand) {
    ASSERT_EQ(start(kShapeSwap, 2, 3), 1);
    const std::vector<FrameAct> actions = {{1, 4, 0}, {0, 2, 1}, {2, 1, 0}, {2, 4, 0}, {0, 4, 2},
                                           {1, 1, 1}, {0, 1, 0}, {1, 3, 2}, {2, 2, 1}};
    play({actions[0], actions[1]});
    // Viewer 1: its own hand and pending choice, two seats submitted.
    expect_frame_view(kShapeSwap, 1, shape_swap_shop_snapshot_words, 48, 0);
    EXPECT_EQ(view_words(14, 3), (std::vector<int32_t>{6, 9, 12}));
    EXPECT_EQ(view_words(22, 2), (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(shape_swap_shop_snapshot_words[6], 3);
    EXPECT_EQ(shape_swap_shop_snapshot_words[33], 2);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, 780088524);
    // Viewer 2 has not submitted: nothing of the others' choices shows.
    ASSERT_EQ(shape_swap_build_snapshot(2), 48);
    EXPECT_EQ(view_words(14, 3), (std::vector<int32_t>{11, 14, 1}));
    EXPECT_EQ(view_words(22, 2), (std::vector<int32_t>{0, -1}));

    play(std::vector<FrameAct>(actions.begin() + 2, actions.end()));
    EXPECT_EQ(first_of(shape_swap_shop_scores, 3), (std::vector<int32_t>{0, 3, 3}));
    EXPECT_EQ(shape_swap_shop_winner_mask, 6);
    EXPECT_EQ(first_of(shape_swap_shop_hands, 9), (std::vector<int32_t>{1, 8, 7, 14, 9, 10, 6, 6, 1}));
    expect_frame_view(kShapeSwap, 2, shape_swap_shop_snapshot_words, 48, 3);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, 1447110685);
}

// Game 30 through the frame: seed 1, three seats; seat 0 acts unless a row
// says otherwise. The first argument is the action, the second the slot.
TEST_F(ShapeSwap, RulesTable) {
    const std::vector<FrameRule> rules = {
        {"keep", {}, {0, 1, 0}, 0, true, 1, 1, nullptr},
        {"offer A", {}, {0, 2, 2}, 0, true, 1, 1, nullptr},
        {"offer B", {}, {0, 3, 1}, 0, true, 1, 1, nullptr},
        {"hand in", {}, {0, 4, 1}, 0, true, 1, 1, nullptr},
        {"second submit in a round", {{0, 1, 0}}, {0, 2, 0}, 7, true, 1, 0, nullptr},
        {"action 0", {}, {0, 0, 0}, 8, true, 1, 0, nullptr},
        {"action 5", {}, {0, 5, 0}, 8, true, 1, 0, nullptr},
        {"slot 3", {}, {0, 1, 3}, 11, true, 1, 0, nullptr},
        {"slot -1", {}, {0, 1, -1}, 11, true, 1, 0, nullptr},
        {"action before slot", {}, {0, 9, 7}, 8, true, 1, 0, nullptr},
        {"finished", {}, {0, 1, 0}, 12, true, 1, 0, [] { shape_swap_shop_phase = 2; }},
        {"seat not in the game's mask", {}, {1, 1, 0}, 3, true, 0, 0, [] { shape_swap_shop_active_mask = 5; }},
        {"seat outside the table", {}, {3, 1, 0}, 6, false, 0, 0, nullptr},
        {"the game's ordinal out of step", {}, {0, 1, 0}, 6, false, 0, 0, [] { shape_swap_shop_last_sequence[0] = 3; }},
    };
    run_rules(kShapeSwap, 1, 3, rules, &shape_swap_shop_revision, &shape_swap_shop_submitted_mask);
    EXPECT_EQ(shape_swap_shop_last_result, 6);

    // A refused action leaves the seat free to submit with its next ordinal;
    // the last seat's submit resolves the round at once.
    ASSERT_EQ(start(kShapeSwap, 1, 3), 1);
    EXPECT_EQ(act(kShapeSwap, 0, 0, 0), 8);
    play({{0, 1, 0}, {2, 1, 0}});
    EXPECT_EQ(shape_swap_shop_round, 0);
    play({{1, 1, 0}});
    EXPECT_EQ(shape_swap_shop_round, 1);
    EXPECT_EQ(shape_swap_shop_submitted_mask, 0);
    EXPECT_EQ(first_of(shape_swap_shop_pending_slot), std::vector<int32_t>(6, -1));
    EXPECT_EQ((std::vector<int32_t>{shape_swap_shop_last_seat, shape_swap_shop_last_action, shape_swap_shop_last_slot,
                                    shape_swap_shop_last_result}),
              (std::vector<int32_t>{1, 1, 0, 0}));
}

// The hash reads the words back by the array's key and stops at its
// .max_length; a restored companion below 48 makes the rest count as 0.
TEST_F(ShapeSwap, ViewHashStopsAtARestoredMaxLength) {
    ASSERT_EQ(start(kShapeSwap, 1, 2), 1);
    for (int32_t bound : {0, 20, 47, 48, 1000, -5}) {
        shape_swap_shop_snapshot_words_max_length = bound;
        ASSERT_EQ(shape_swap_build_snapshot(0), 48);
        uint32_t expected = 1511;
        for (int32_t i = 0; i < 48; ++i) {
            expected = expected * 43u + static_cast<uint32_t>(i < bound ? shape_swap_shop_snapshot_words[i] : 0);
        }
        EXPECT_EQ(static_cast<uint32_t>(shape_swap_shop_snapshot_hash), expected) << bound;
    }
    // A refused viewer zeroes the count only.
    const int32_t hash = shape_swap_shop_snapshot_hash;
    EXPECT_EQ(shape_swap_build_snapshot(2), 0);
    EXPECT_EQ(shape_swap_shop_snapshot_word_count, 0);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, hash);
    EXPECT_EQ(shape_swap_shop_snapshot_words[0], 1);
}

// A restored image with a seat's pending slot outside its hand: resolving
// the round would write another seat's slot, or past the hands. Such a slot
// changes nothing, and the round still resolves.
TEST_F(ShapeSwap, ARestoredPendingSlotOutsideTheHandChangesNothing) {
    struct Case {
        int32_t seat, slot, action;  // taking offer A or B
    };
    const Case cases[] = {{1, 7, 2}, {1, 20, 3}, {0, 3, 2}, {0, -2, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " slot " << c.slot);
        ASSERT_EQ(start(kShapeSwap, 1, 2), 1);
        play({{c.seat, c.action, 0}});
        shape_swap_shop_pending_slot[c.seat] = c.slot;
        const std::vector<int32_t> hands = first_of(shape_swap_shop_hands);
        int32_t other = 1 - c.seat;
        play({{other, 1, 0}});  // keeps: the last submit
        EXPECT_EQ(first_of(shape_swap_shop_hands), hands);
        EXPECT_EQ(first_of(shape_swap_shop_scores), std::vector<int32_t>(6, 0));
        EXPECT_EQ(shape_swap_shop_last_swapped_mask, 0);
        EXPECT_EQ(shape_swap_shop_last_fulfilled_mask, 0);
        EXPECT_EQ(shape_swap_shop_round, 1);
        EXPECT_EQ(shape_swap_shop_pending_slot[c.seat], -1);
    }
}

}  // namespace
}  // namespace guest_test
