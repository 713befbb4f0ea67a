// Treasure tally called directly: the refused starts, the worked games with
// their view hashes (golden values computed outside the program), the rules
// as a table, the hidden choices in the view, rewards once the seed sum
// wraps, and the words hash when a restored .max_length cuts the array.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/treasure_tally.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

// Copies from the words the last build left, so build for the wanted viewer first. A view holds 48
// words, and first + count must stay within that.
std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(treasure_tally_snapshot_words + first, treasure_tally_snapshot_words + first + count);
}

// The array's length is deduced but not compared with count, so the caller keeps count within N.
// It also takes one row of a two-dimensional table, as the pending choices below do.
template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], int32_t count) {
    return std::vector<int32_t>(values, values + count);
}

// The stored hash is signed. The cast lets it be compared with unsigned golden values such as
// 0xE696F12C, which are above INT32_MAX.
uint32_t view_hash() {
    return static_cast<uint32_t>(treasure_tally_snapshot_hash);
}

// The game lives in globals, so each test begins from a reset and then starts its own game with a
// seed, a seat mask and a seat count.
class TreasureTally : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        treasure_tally_reset();
    }
    // The seat's choice with its next ordinal.
    int32_t play(int32_t seat, int32_t choice) {
        // Reads the seat's slot before submitting, so seat must be 0..7; a test of a seat outside
        // that range calls treasure_tally_submit itself. The first play after a start sends
        // ordinal 1.
        return treasure_tally_submit(seat, treasure_tally_last_sequence[seat] + 1, choice);
    }
};

TEST_F(TreasureTally, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    // Filling with 77 first means that a global the reset misses still holds 77 and fails the
    // check. The listed globals are ones whose reset value is not 0.
    fill_prefix("treasure_tally_", 77);
    family_table_reset_all();
    expect_prefix_reset("treasure_tally_", {{"treasure_tally_last_result", 7},
                                            {"treasure_tally_last_seat", -1},
                                            {"treasure_tally_ack_result", 3},
                                            {"treasure_tally_ack_command_result", 7},
                                            {"treasure_tally_ack_connection", -1},
                                            {"treasure_tally_ack_seat", -1},
                                            {"treasure_tally_connection_for_seat", -1}});
    EXPECT_EQ(treasure_tally_build_snapshot(0), 0);  // nothing started

    // A game with a choice already pending gives a refused start something to damage, which the
    // comparison of the two images would show.
    ASSERT_EQ(treasure_tally_start(9, 7, 3), 1);
    ASSERT_EQ(play(0, 2), 0);
    const std::vector<uint8_t> before = write_image();
    // In order: seed 0, an empty mask, a seat beyond 7, a single seat, nine seats, three mask bits
    // against a count of 2, and a mask whose low eight bits match the count but which has higher
    // bits set too.
    const std::tuple<int32_t, int32_t, int32_t> refused[] = {
        {0, 3, 2}, {5, 0, 2}, {5, 256, 1}, {5, 1, 1}, {5, 511, 9}, {5, 7, 2}, {5, -1, 8},
    };
    for (const auto &[seed, mask, count] : refused) {
        EXPECT_EQ(treasure_tally_start(seed, mask, count), 0) << seed << " " << mask << " " << count;
    }
    EXPECT_EQ(write_image(), before);
    // Any mask of the right count is taken, not only the first seats.
    EXPECT_EQ(treasure_tally_start(5, 0x81, 2), 1);
    // The epoch is 25000 plus the seed, here 5.
    EXPECT_EQ(treasure_tally_session_epoch, 25005);
}

TEST_F(TreasureTally, WorkedGameOfTwoSeats) {
    ASSERT_EQ(treasure_tally_start(1, 3, 2), 1);
    EXPECT_EQ(treasure_tally_variant, 1);
    EXPECT_EQ(treasure_tally_session_epoch, 25001);
    // (seat, choice, reward, hazard) per action, three expeditions.
    const int32_t actions[][4] = {{0, 3, 3, 0}, {1, 3, 4, 0}, {0, 1, 0, 0}, {1, 3, 2, 0}, {0, 3, 3, 1}, {1, 1, 0, 0}};
    for (const auto &a : actions) {
        ASSERT_EQ(play(a[0], a[1]), 0);
        EXPECT_EQ(treasure_tally_last_reward, a[2]);
        EXPECT_EQ(treasure_tally_last_hazard, a[3]);
        // True just once, after the second action: both seats have chosen, the expedition has
        // moved from 0 to 1 and the pending mask is empty again. The rewards 3 and 4 are then
        // cargo, not yet score.
        if (treasure_tally_expedition == 1 && treasure_tally_pending_mask == 0) {
            EXPECT_EQ(first_of(treasure_tally_cargo, 2), (std::vector<int32_t>{3, 4}));
        }
    }
    ASSERT_EQ(treasure_tally_build_snapshot(0), 48);
    // Words 8 and 9 are the scores. Seat 0 digs 3, banks it, then is struck with nothing aboard,
    // so it keeps 3. Seat 1 digs 4 and 2, then banks 6. Word 7 is the banked mask, 2 for seat 1's
    // closing bank.
    std::vector<int32_t> expected = {1, 2, 0, 3, 2, 3, 0, 2, 3, 6, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), 16, 0);  // cargo and pending choices
    // Words 32..39 are the last ordinals, three for each seat. Word 40 is the revision: 1 from the
    // start plus six actions. The last three words say that no choice is pending and that seat 1,
    // stored as seat + 1, closed the game with choice 1.
    expected.insert(expected.end(), {3, 3, 0, 0, 0, 0, 0, 0, 7, 1, 1, 2, 3, 0, 2, 1});
    EXPECT_EQ(view_words(0, 48), expected);
    EXPECT_EQ(view_hash(), 0xE696F12Cu);
    EXPECT_EQ(treasure_tally_snapshot_word_count, 48);

    // After the end every action is 12 and still takes its ordinal.
    EXPECT_EQ(play(0, 2), 12);
    EXPECT_EQ(treasure_tally_last_sequence[0], 4);
    EXPECT_EQ(treasure_tally_revision, 8);
    EXPECT_EQ(first_of(treasure_tally_scores, 2), (std::vector<int32_t>{3, 6}));
}

TEST_F(TreasureTally, ThreeSeatGameWithHiddenChoicesAndHazards) {
    ASSERT_EQ(treasure_tally_start(10, 7, 3), 1);
    const int32_t actions[][2] = {{0, 3}, {2, 2}, {1, 3}, {1, 1}, {0, 2}, {2, 3}, {2, 1}, {1, 3}, {0, 3}};
    std::vector<int32_t> struck;  // (expedition, seat) of each hazard
    for (int32_t i = 0; i < 9; ++i) {
        // Saved before the play, because the third choice of an expedition moves the counter on
        // and a hazard would then be listed under the next one.
        int32_t expedition = treasure_tally_expedition;
        ASSERT_EQ(play(actions[i][0], actions[i][1]), 0) << i;
        if (treasure_tally_last_hazard == 1) struck.insert(struck.end(), {expedition, actions[i][0]});
        // Action 4 is the second choice of expedition 1: seats 1 and 0 have chosen and seat 2 has
        // not, so the mask is 3 and nothing has resolved.
        if (i != 4) continue;
        EXPECT_EQ(treasure_tally_pending_mask, 3);
        // Each viewer sees only its own pending choice.
        const int32_t pending[3][3] = {{2, 0, 0}, {0, 1, 0}, {0, 0, 0}};
        const uint32_t hashes[3] = {0xD0040AEBu, 0xBBB48EA9u, 0xF776EBDBu};
        for (int32_t viewer = 0; viewer < 3; ++viewer) {
            ASSERT_EQ(treasure_tally_build_snapshot(viewer), 48);
            EXPECT_EQ(view_words(24, 3), first_of(pending[viewer], 3)) << viewer;
            EXPECT_EQ(view_words(45, 3), (std::vector<int32_t>{2, 0, 0})) << viewer;  // two chose, none resolved
            EXPECT_EQ(view_hash(), hashes[viewer]) << viewer;
        }
    }
    EXPECT_EQ(struck, (std::vector<int32_t>{0, 1, 1, 2}));
    // Seat 0 never banks and still ends with 10, so cargo held when the last expedition resolves
    // is scored. Seat 2 is struck in expedition 1 and has nothing left to bank in the last one.
    EXPECT_EQ(first_of(treasure_tally_scores, 3), (std::vector<int32_t>{10, 5, 0}));
    EXPECT_EQ(treasure_tally_winner_mask, 1);
    EXPECT_EQ(treasure_tally_banked_mask, 4);
    EXPECT_EQ(treasure_tally_revision, 10);
    ASSERT_EQ(treasure_tally_build_snapshot(2), 48);
    EXPECT_EQ(view_hash(), 0x51672E78u);
    EXPECT_EQ(view_words(46, 2), (std::vector<int32_t>{1, 3}));  // seat 0's risky dig closed the game
}

TEST_F(TreasureTally, RulesTable) {
    struct Row {
        const char *what;
        int32_t seat, ordinal_offset, choice;
        int32_t result;
        bool uses_ordinal;  // the seat's ordinal and the revision advance
        int32_t pending_mask;
    };
    // Each row starts seed 1 with three seats after seat 1 chose a bank.
    const Row rows[] = {
        {"accepted", 0, 1, 2, 0, true, 3},
        {"seat outside 0..7", 8, 1, 2, 3, false, 2},
        {"seat not in the mask", 3, 1, 2, 3, false, 2},
        {"ordinal repeated", 1, 0, 2, 6, false, 2},
        {"ordinal skipped", 0, 2, 2, 6, false, 2},
        {"second choice", 1, 1, 3, 7, true, 2},
        {"choice 0", 0, 1, 0, 8, true, 2},
        {"choice 4", 0, 1, 4, 8, true, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(treasure_tally_start(1, 7, 3), 1);
        ASSERT_EQ(play(1, 1), 0);
        // Seat 8 has no slot of its own, so its ordinal is taken from slot 0 to keep the read
        // inside the array.
        int32_t slot = row.seat < 8 ? row.seat : 0;
        int32_t ordinal = treasure_tally_last_sequence[slot] + row.ordinal_offset;
        int32_t revision = treasure_tally_revision;
        EXPECT_EQ(treasure_tally_submit(row.seat, ordinal, row.choice), row.result);
        EXPECT_EQ(treasure_tally_last_result, row.result);
        // Results 3 and 6 leave the revision alone, while 7 and 8 advance it although the choice
        // is refused. The last result is recorded in either case.
        EXPECT_EQ(treasure_tally_revision, revision + (row.uses_ordinal ? 1 : 0));
        if (row.uses_ordinal) {
            EXPECT_EQ(treasure_tally_last_sequence[row.seat], ordinal);
        }
        EXPECT_EQ(treasure_tally_pending_mask, row.pending_mask);
    }
    // A refused choice leaves the seat free to choose with its next ordinal.
    ASSERT_EQ(treasure_tally_start(1, 3, 2), 1);
    EXPECT_EQ(play(0, 0), 8);
    EXPECT_EQ(play(0, 4), 8);
    EXPECT_EQ(play(0, 2), 0);
    EXPECT_EQ(treasure_tally_last_sequence[0], 3);
}

TEST_F(TreasureTally, EqualScoresShareTheWinAndTheBankedMaskShowsOnlyAtTheEnd) {
    ASSERT_EQ(treasure_tally_start(4, 7, 3), 1);
    for (int32_t expedition = 0; expedition < 3; ++expedition) {
        for (int32_t seat = 0; seat < 3; ++seat) {
            ASSERT_EQ(play(seat, 1), 0);
            ASSERT_EQ(treasure_tally_build_snapshot(seat), 48);
            // Every seat has banked by now, yet word 7 stays 0 until the third expedition
            // resolves.
            if (expedition < 2) {
                EXPECT_EQ(treasure_tally_snapshot_words[7], 0);
            }
        }
    }
    EXPECT_EQ(treasure_tally_phase, 2);
    EXPECT_EQ(treasure_tally_expedition, 3);
    EXPECT_EQ(treasure_tally_winner_mask, 7);  // all-zero scores: every seat wins
    EXPECT_EQ(treasure_tally_banked_mask, 7);
}

TEST_F(TreasureTally, WrappedSeedSumsGiveSmallerRewards) {
    // With the largest seed the sum overflows to a negative number, which brings the safe reward
    // down to 0 and the risky one to -1.
    ASSERT_EQ(treasure_tally_start(INT32_MAX, 7, 3), 1);
    EXPECT_EQ(treasure_tally_dig_reward(2, kTreasureSafeDig), 0);
    EXPECT_EQ(treasure_tally_dig_reward(2, kTreasureRiskyDig), -1);
    EXPECT_EQ(treasure_tally_hazard_strikes(2), 0);
    ASSERT_EQ(play(0, 1), 0);
    ASSERT_EQ(play(1, 1), 0);
    ASSERT_EQ(play(2, 3), 0);
    // No hazard strikes seat 2, so the negative reward goes into the cargo as it is, without being
    // raised to 0.
    EXPECT_EQ(treasure_tally_cargo[2], -1);
}

// The hash reads the words back by the array's key and stops at its
// .max_length; a restored companion below 48 makes the rest count as 0.
TEST_F(TreasureTally, WordsHashStopsAtARestoredMaxLength) {
    ASSERT_EQ(treasure_tally_start(1, 3, 2), 1);
    ASSERT_EQ(treasure_tally_build_snapshot(0), 48);
    const int32_t full = treasure_tally_snapshot_hash;
    // Bounds 0 and -5 both make all 48 words count as 0, while bound 1 keeps word 0 alone. The
    // build still returns 48, since the bound affects the hash and not the view's length.
    for (int32_t bound : {0, 1, -5}) {
        treasure_tally_snapshot_words_max_length = bound;
        ASSERT_EQ(treasure_tally_build_snapshot(0), 48);
        // Repeats the hash by hand: start at 1507, then multiply by 43 and add for each word.
        // Unsigned arithmetic makes the overflow wrap.
        uint32_t expected = 1507;
        for (int32_t i = 0; i < 48; ++i) {
            expected = expected * 43 + static_cast<uint32_t>(i < bound ? treasure_tally_snapshot_words[i] : 0);
        }
        EXPECT_EQ(view_hash(), expected) << bound;
        EXPECT_NE(treasure_tally_snapshot_hash, full);
    }
}

class TreasureTallyFrame : public FamilyGameFrameTest {};

// Game 25 through the frame, which drops the second argument.
TEST_F(TreasureTallyFrame, RulesTable) {
    std::vector<FrameAct> every_bank;
    // Nine banks, seats 0, 1 and 2 in turn, fill all three expeditions and finish the game.
    for (int32_t i = 0; i < 9; ++i) every_bank.push_back({i % 3, 1, 0});
    // The two numbers before the hook are changes, not totals: how far the revision moves and
    // which bits the pending mask gains. A second choice therefore shows 0 though seat 1's bit is
    // already set. Seat 3 gives 6 here, where a direct submit gives 3.
    const std::vector<FrameRule> rules = {
        {"accepted", {}, {0, 2, 0}, 0, true, 1, 1, nullptr},
        {"second argument unused", {}, {2, 3, 1024}, 0, true, 1, 4, nullptr},
        {"second choice", {{1, 1, 0}}, {1, 3, 0}, 7, true, 1, 0, nullptr},
        {"choice 4", {}, {0, 4, 0}, 8, true, 1, 0, nullptr},
        {"game over", every_bank, {0, 1, 0}, 12, true, 1, 0, nullptr},
        {"seat outside the table", {}, {3, 1, 0}, 6, false, 0, 0, nullptr},
        {"the game's ordinal out of step", {}, {0, 1, 0}, 6, false, 0, 0,
         [] { treasure_tally_last_sequence[0] = 2; }},
    };
    run_rules(25, 1, 3, rules, &treasure_tally_revision, &treasure_tally_pending_mask);

    ASSERT_EQ(start(25, 1, 2), 1);
    ASSERT_EQ(act(25, 0, 3), 0);
    // The second seat's dig completes the expedition, so the view compared next is of a resolved
    // one.
    ASSERT_EQ(act(25, 1, 3), 0);
    expect_frame_view(25, 0, treasure_tally_snapshot_words, 48, 1);
}

}  // namespace
}  // namespace guest_test
