// Riverstep rescue, driven through the shared-table frame as a restored room
// would drive it: the seeded starts, the views and worked rescues with their
// hashes (golden values computed outside the program), the rules as a
// table, the spent budget, the deadlock the rules allow, the hash at a
// restored .max_length, and a search showing that every start can be won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/riverstep_rescue.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

constexpr int32_t kRiverstep = 29;

template <size_t N>
std::vector<int32_t> first_of(const int32_t (&values)[N], size_t count = N) {
    return std::vector<int32_t>(values, values + count);
}

class RiverstepRescue : public FamilyGameFrameTest {
protected:
    // Actions through the frame: (seat, kind, target), each accepted.
    void play(const std::vector<FrameAct> &actions) {
        for (const FrameAct &a : actions) {
            ASSERT_EQ(act(kRiverstep, a.seat, a.first, a.second), 0) << a.seat << " " << a.first << " " << a.second;
        }
    }
    // Each seat of `seats` in turn steps to the positions listed, in order.
    static std::vector<FrameAct> steps_in_turn(int32_t seats, const std::vector<int32_t> &targets) {
        std::vector<FrameAct> actions;
        for (int32_t target : targets) {
            for (int32_t seat = 0; seat < seats; ++seat) actions.push_back({seat, kRiverstepStep, target});
        }
        return actions;
    }
};

TEST_F(RiverstepRescue, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    fill_prefix("riverstep_rescue_", 77);
    family_table_reset_all();
    expect_prefix_reset("riverstep_rescue_", {{"riverstep_rescue_turn_seat", -1},
                                              {"riverstep_rescue_last_result", 7},
                                              {"riverstep_rescue_last_seat", -1},
                                              {"riverstep_rescue_last_target", -1},
                                              {"riverstep_rescue_ack_result", 3},
                                              {"riverstep_rescue_ack_command_result", 7},
                                              {"riverstep_rescue_ack_connection", -1},
                                              {"riverstep_rescue_ack_seat", -1},
                                              {"riverstep_rescue_connection_for_seat", -1}});
    EXPECT_EQ(riverstep_rescue_build_snapshot(0), 0);  // revision 0: nothing started

    ASSERT_EQ(start(kRiverstep, 5, 2), 1);
    play({{0, kRiverstepStep, 2}});
    const std::vector<uint8_t> before = write_image();
    struct Refused {
        int32_t seed, mask, count;
    };
    const Refused refused[] = {{0, 3, 2}, {5, 0, 2}, {5, 64, 1}, {5, 1, 1}, {5, 127, 7}, {5, 3, 3}, {5, -1, 2}};
    for (const Refused &r : refused) {
        EXPECT_EQ(riverstep_rescue_start(r.seed, r.mask, r.count), 0) << r.seed << " " << r.mask << " " << r.count;
    }
    EXPECT_EQ(write_image(), before);
    // The frame takes up to eight seats; the game six at most.
    for (int32_t seats : {7, 8}) {
        EXPECT_EQ(family_table_start(kRiverstep, 5, (1 << seats) - 1, seats, 1), 0) << seats;
        EXPECT_EQ(family_table_active_game_id, 0);
    }
}

TEST_F(RiverstepRescue, SeedsSetTheLayoutAndStabilityAndSeatsTheBudget) {
    const int32_t layout_stability[6][2] = {{1, 3}, {2, 2}, {0, 3}, {1, 2}, {2, 3}, {0, 2}};
    for (int32_t seed = 1; seed <= 6; ++seed) {
        ASSERT_EQ(start(kRiverstep, seed, 2), 1);
        EXPECT_EQ(riverstep_rescue_layout, layout_stability[seed - 1][0]) << seed;
        EXPECT_EQ(riverstep_rescue_stability, layout_stability[seed - 1][1]) << seed;
    }
    for (int32_t seats = 2; seats <= 6; ++seats) {
        ASSERT_EQ(start(kRiverstep, 9, seats), 1);
        EXPECT_EQ(riverstep_rescue_budget, 5 * seats + 4) << seats;
        EXPECT_EQ(riverstep_rescue_max_budget, 5 * seats + 4) << seats;
        EXPECT_EQ(riverstep_rescue_turn_seat, 0);
        EXPECT_EQ(riverstep_rescue_revision, 1);
    }
}

TEST_F(RiverstepRescue, FirstViewOfSeedOne) {
    ASSERT_EQ(start(kRiverstep, 1, 2), 1);
    expect_frame_view(kRiverstep, 0, riverstep_rescue_snapshot_words, 48, 1);
    std::vector<int32_t> expected = {1, 1, 0, 3, 2, 1, 0, 0, 14, 3, 2, 1};
    expected.insert(expected.end(), 12, 0);
    expected.insert(expected.end(), {1, 1, 0, 4, 14, 3, 0, -1});
    expected.insert(expected.end(), 16, 0);
    EXPECT_EQ(family_words(), expected);
    EXPECT_EQ(riverstep_rescue_snapshot_hash, 1641258159);
    // Viewers differ in the viewer word only; a seat outside the mask, or
    // seat 6, gets nothing and the words stay.
    ASSERT_EQ(riverstep_rescue_build_snapshot(1), 48);
    EXPECT_EQ(riverstep_rescue_snapshot_words[2], 1);
    for (int32_t viewer : {2, 6, -1}) {
        EXPECT_EQ(riverstep_rescue_build_snapshot(viewer), 0) << viewer;
        EXPECT_EQ(riverstep_rescue_snapshot_word_count, 0);
        EXPECT_EQ(riverstep_rescue_snapshot_words[2], 1);
    }
}

TEST_F(RiverstepRescue, WorkedRescues) {
    // Seed 3 (layout 0, single steps), two seats stepping up in turn.
    ASSERT_EQ(start(kRiverstep, 3, 2), 1);
    play(steps_in_turn(2, {1, 2, 3, 4}));
    EXPECT_EQ(riverstep_rescue_phase, 2);
    EXPECT_EQ(riverstep_rescue_winner_mask, 3);
    EXPECT_EQ(riverstep_rescue_budget, 6);
    EXPECT_EQ(riverstep_rescue_turn_seat, -1);
    expect_frame_view(kRiverstep, 1, riverstep_rescue_snapshot_words, 48, 9);
    EXPECT_EQ(riverstep_rescue_snapshot_hash, 1428734892);
    EXPECT_EQ(act(kRiverstep, 0, kRiverstepStep, 3), 12);  // the round is over

    // Seed 4 (layout 1, stability 2), three seats with a brace and a rotate.
    ASSERT_EQ(start(kRiverstep, 4, 3), 1);
    play({{0, 1, 2},
          {1, 1, 2},
          {2, 2, 0},
          {0, 1, 3},
          {1, 1, 3},
          {2, 1, 2},
          {0, 1, 4},
          {1, 1, 4},
          {2, 1, 3},
          {0, 3, 0},
          {1, 2, 0},
          {2, 1, 4}});
    EXPECT_EQ(riverstep_rescue_phase, 2);
    EXPECT_EQ(riverstep_rescue_winner_mask, 7);
    EXPECT_EQ(riverstep_rescue_budget, 7);
    EXPECT_EQ(riverstep_rescue_stability, 3);
    EXPECT_EQ(riverstep_rescue_layout, 2);
    EXPECT_EQ(riverstep_rescue_route_rotation, 1);
    expect_frame_view(kRiverstep, 2, riverstep_rescue_snapshot_words, 48, 13);
    EXPECT_EQ(riverstep_rescue_snapshot_hash, 941806639);
}

TEST_F(RiverstepRescue, TheSpentBudgetFailsTheRoundUnlessItsLastActionRescues) {
    // Seed 3, two seats bouncing between positions 0 and 1.
    ASSERT_EQ(start(kRiverstep, 3, 2), 1);
    play(steps_in_turn(2, {1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(riverstep_rescue_phase, 1);
    play({{0, 1, 1}});
    EXPECT_EQ(riverstep_rescue_phase, 1);
    EXPECT_EQ(riverstep_rescue_budget, 1);
    play({{1, 1, 1}});  // the 14th action
    EXPECT_EQ(riverstep_rescue_phase, 3);
    EXPECT_EQ(riverstep_rescue_winner_mask, 0);
    EXPECT_EQ(riverstep_rescue_budget, 0);
    EXPECT_EQ(riverstep_rescue_turn_seat, -1);

    // A restored budget of 1 with the last seat a step from home: the rescue
    // is tested first.
    ASSERT_EQ(start(kRiverstep, 3, 2), 1);
    play(steps_in_turn(2, {1, 2, 3}));
    play({{0, 1, 4}});
    riverstep_rescue_budget = 1;
    play({{1, 1, 4}});
    EXPECT_EQ(riverstep_rescue_phase, 2);
    EXPECT_EQ(riverstep_rescue_winner_mask, 3);
    EXPECT_EQ(riverstep_rescue_budget, 0);
}

// Game 29 through the frame: seed 7 (layout 1, stability 3), three seats,
// seat 0 first. The first argument is the kind, the second the target; an
// accepted action spends one unit of the budget.
TEST_F(RiverstepRescue, RulesTable) {
    const std::vector<FrameRule> rules = {
        {"step", {}, {0, 1, 1}, 0, true, 1, -1, nullptr},
        {"forward jump", {}, {0, 1, 2}, 0, true, 1, -1, nullptr},
        {"brace", {}, {0, 2, 0}, 0, true, 1, -1, [] { riverstep_rescue_stability = 1; }},
        {"rotate", {}, {0, 3, 0}, 0, true, 1, -1, nullptr},
        {"step to its own position", {}, {0, 1, 0}, 13, true, 1, 0, nullptr},
        {"step to 5", {}, {0, 1, 5}, 13, true, 1, 0, nullptr},
        {"step to -1", {}, {0, 1, -1}, 13, true, 1, 0, nullptr},
        {"step the layout lacks (0 to 3)", {}, {0, 1, 3}, 13, true, 1, 0, nullptr},
        {"step the layout lacks (1 to 4)", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}, {0, 1, 4}, 13, true, 1, 0, nullptr},
        {"step refused before stability", {}, {0, 1, 3}, 13, true, 1, 0, [] { riverstep_rescue_stability = 0; }},
        {"no stability", {}, {0, 1, 1}, 7, true, 1, 0, [] { riverstep_rescue_stability = 0; }},
        {"brace at full stability", {}, {0, 2, 0}, 8, true, 1, 0, nullptr},
        {"brace with target 1", {}, {0, 2, 1}, 8, true, 1, 0, [] { riverstep_rescue_stability = 1; }},
        {"brace without a token",
         {},
         {0, 2, 0},
         8,
         true,
         1,
         0,
         [] {
             riverstep_rescue_stability = 1;
             riverstep_rescue_brace_tokens = 0;
         }},
        {"rotate with target 1", {}, {0, 3, 1}, 8, true, 1, 0, nullptr},
        {"second rotate", {{0, 3, 0}}, {1, 3, 0}, 8, true, 1, 0, nullptr},
        {"kind 0", {}, {0, 0, 0}, 8, true, 1, 0, nullptr},
        {"kind 4", {}, {0, 4, 0}, 8, true, 1, 0, nullptr},
        {"kind 0 out of turn", {}, {1, 0, 0}, 9, true, 1, 0, nullptr},
        {"not the seat's turn", {}, {2, 1, 1}, 9, true, 1, 0, nullptr},
        {"round over", {}, {0, 1, 1}, 12, true, 1, 0, [] { riverstep_rescue_phase = 3; }},
        {"seat not in the game's mask", {}, {1, 1, 1}, 3, true, 0, 0, [] { riverstep_rescue_active_mask = 5; }},
        {"seat outside the table", {}, {3, 1, 1}, 6, false, 0, 0, nullptr},
        {"the game's ordinal out of step",
         {},
         {0, 1, 1},
         6,
         false,
         0,
         0,
         [] { riverstep_rescue_last_sequence[0] = 3; }},
    };
    run_rules(kRiverstep, 7, 3, rules, &riverstep_rescue_revision, &riverstep_rescue_budget);
    EXPECT_EQ(riverstep_rescue_last_result, 6);

    // The turn goes 0, 1, 2 and back to 0; a refusal keeps it.
    ASSERT_EQ(start(kRiverstep, 7, 3), 1);
    std::vector<int32_t> turns;
    for (const FrameAct &a : std::vector<FrameAct>{{0, 1, 1}, {1, 1, 2}, {2, 1, 1}}) {
        turns.push_back(riverstep_rescue_turn_seat);
        play({a});
    }
    EXPECT_EQ(act(kRiverstep, 0, 1, 4), 13);
    turns.push_back(riverstep_rescue_turn_seat);
    EXPECT_EQ(turns, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(riverstep_rescue_last_result, 13);
    EXPECT_EQ(
        (std::vector<int32_t>{riverstep_rescue_last_seat, riverstep_rescue_last_action, riverstep_rescue_last_target}),
        (std::vector<int32_t>{2, 1, 1}));
}

TEST_F(RiverstepRescue, StabilityPaysForForwardJumpsOnlyAndBracesAreCapped) {
    // Seed 7: layout 1, stability 3; layout 1 lets 4 step back to 1.
    ASSERT_EQ(start(kRiverstep, 7, 2), 1);
    struct Step {
        int32_t seat, kind, target, stability, brace_tokens;
    };
    const Step steps[] = {{0, 1, 2, 2, 2}, {1, 1, 1, 2, 2}, {0, 1, 3, 2, 2}, {1, 1, 0, 2, 2},
                          {0, 1, 4, 2, 2}, {1, 2, 0, 3, 1}, {0, 1, 1, 3, 1}};
    for (const Step &s : steps) {
        ASSERT_EQ(act(kRiverstep, s.seat, s.kind, s.target), 0) << s.seat << " to " << s.target;
        EXPECT_EQ(riverstep_rescue_stability, s.stability) << s.seat << " to " << s.target;
        EXPECT_EQ(riverstep_rescue_brace_tokens, s.brace_tokens);
    }
    EXPECT_EQ(first_of(riverstep_rescue_position, 2), (std::vector<int32_t>{1, 0}));
    // A rotate from layout 2 goes to layout 0.
    ASSERT_EQ(start(kRiverstep, 5, 2), 1);
    ASSERT_EQ(act(kRiverstep, 0, kRiverstepRotate, 0), 0);
    EXPECT_EQ(riverstep_rescue_layout, 0);
    EXPECT_EQ(riverstep_rescue_rotate_tokens, 0);
}

// The rules can leave a round with no action it accepts: at stability 0
// with no token left it stays in play, its budget no longer falling, until
// the frame resets or restarts it.
TEST_F(RiverstepRescue, NoStabilityAndNoTokensDeadlockTheRound) {
    ASSERT_EQ(start(kRiverstep, 7, 2), 1);
    riverstep_rescue_stability = 0;
    riverstep_rescue_brace_tokens = 0;
    riverstep_rescue_rotate_tokens = 0;
    for (int32_t round = 0; round < 3; ++round) {
        for (int32_t target = 0; target <= 4; ++target) {
            EXPECT_NE(act(kRiverstep, 0, kRiverstepStep, target), 0) << target;
        }
        EXPECT_EQ(act(kRiverstep, 0, kRiverstepBrace, 0), 8);
        EXPECT_EQ(act(kRiverstep, 0, kRiverstepRotate, 0), 8);
    }
    EXPECT_EQ(riverstep_rescue_phase, 1);
    EXPECT_EQ(riverstep_rescue_budget, 14);
    EXPECT_EQ(riverstep_rescue_turn_seat, 0);
}

// The hash reads the words back by the array's key and stops at its
// .max_length; a restored companion below 48 makes the rest count as 0.
TEST_F(RiverstepRescue, ViewHashStopsAtARestoredMaxLength) {
    ASSERT_EQ(start(kRiverstep, 1, 2), 1);
    for (int32_t bound : {0, 9, 47, 48, 1000, -5}) {
        riverstep_rescue_snapshot_words_max_length = bound;
        ASSERT_EQ(riverstep_rescue_build_snapshot(0), 48);
        uint32_t expected = 1505;
        for (int32_t i = 0; i < 48; ++i) {
            expected = expected * 43u + static_cast<uint32_t>(i < bound ? riverstep_rescue_snapshot_words[i] : 0);
        }
        EXPECT_EQ(static_cast<uint32_t>(riverstep_rescue_snapshot_hash), expected) << bound;
        if (bound >= 48) {
            EXPECT_EQ(riverstep_rescue_snapshot_hash, 1641258159);
        }
    }
}

// Breadth-first search over the round's states (every seat's position, the
// rotation, stability, brace tokens and whose turn), with the game's own step
// table: the fewest actions that bring every seat home. The turn passes on
// every accepted action, so it is part of the state.
class RescueSearch {
public:
    RescueSearch(int32_t seats, int32_t layout, int32_t stability) : seats_(seats), layout_(layout) {
        positions_ = 1;
        for (int32_t i = 0; i < seats; ++i) positions_ *= 5;
        size_t states = static_cast<size_t>(positions_) * 2 * 4 * 3 * seats;
        parent_.assign(states, kUnseen);
        action_.assign(states, 0);
        start_ = encode({0, 0, stability, 2, 0});
    }

    // The shortest winning list of (kind, target), each by the seat in turn;
    // empty when none exists.
    std::vector<FrameAct> shortest_rescue() {
        std::vector<int32_t> frontier = {start_};
        parent_[start_] = start_;
        while (!frontier.empty()) {
            std::vector<int32_t> next;
            for (int32_t index : frontier) {
                State s = decode(index);
                if (s.positions == positions_ - 1) return path_to(index);  // every digit 4
                Moves options = moves(s);
                for (int32_t m = 0; m < options.count; ++m) {
                    const FrameAct &a = options.acts[m];
                    int32_t to = encode(apply(s, a));
                    if (parent_[to] != kUnseen) continue;
                    parent_[to] = index;
                    action_[to] = static_cast<uint8_t>(a.first * 5 + a.second);
                    next.push_back(to);
                }
            }
            frontier.swap(next);
        }
        return {};
    }

private:
    static constexpr int32_t kUnseen = -1;
    struct State {
        int32_t positions, rotation, stability, braces, turn;
    };

    int32_t digit(int32_t positions, int32_t seat) const {
        for (int32_t i = 0; i < seat; ++i) positions /= 5;
        return positions % 5;
    }
    int32_t place(int32_t seat) const {
        int32_t p = 1;
        for (int32_t i = 0; i < seat; ++i) p *= 5;
        return p;
    }
    int32_t encode(const State &s) const {
        return (((s.positions * 2 + s.rotation) * 4 + s.stability) * 3 + s.braces) * seats_ + s.turn;
    }
    State decode(int32_t index) const {
        State s{};
        s.turn = index % seats_;
        index /= seats_;
        s.braces = index % 3;
        index /= 3;
        s.stability = index % 4;
        index /= 4;
        s.rotation = index % 2;
        s.positions = index / 2;
        return s;
    }
    // At most four steps, a brace and a rotate; kept off the heap, which
    // the sanitizers make slow.
    struct Moves {
        FrameAct acts[6];
        int32_t count = 0;
        void push_back(const FrameAct &a) { acts[count++] = a; }
    };
    Moves moves(const State &s) const {
        Moves out;
        int32_t from = digit(s.positions, s.turn);
        int32_t reachable = riverstep_rescue_step_mask((layout_ + s.rotation) % 3, from);
        for (int32_t target = 0; target <= 4 && s.stability > 0; ++target) {
            if (target != from && (reachable >> target) & 1) out.push_back({s.turn, kRiverstepStep, target});
        }
        if (s.braces > 0 && s.stability < 3) out.push_back({s.turn, kRiverstepBrace, 0});
        if (s.rotation == 0) out.push_back({s.turn, kRiverstepRotate, 0});
        return out;
    }
    State apply(State s, const FrameAct &a) const {
        if (a.first == kRiverstepStep) {
            int32_t from = digit(s.positions, s.turn);
            s.positions += (a.second - from) * place(s.turn);
            if (a.second - from >= 2) s.stability -= 1;
        } else if (a.first == kRiverstepBrace) {
            s.braces -= 1;
            s.stability = std::min(s.stability + 2, 3);
        } else {
            s.rotation = 1;
        }
        s.turn = (s.turn + 1) % seats_;
        return s;
    }
    std::vector<FrameAct> path_to(int32_t index) {
        std::vector<FrameAct> path;
        for (; index != start_; index = parent_[index]) {
            path.push_back({decode(parent_[index]).turn, action_[index] / 5, action_[index] % 5});
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    int32_t seats_, layout_, positions_ = 1, start_ = 0;
    std::vector<int32_t> parent_;
    std::vector<uint8_t> action_;  // kind × 5 + target of the action that reached a state
};

// Every start (seeds 1..6 give each layout with each stability) has a
// rescue within the budget for two to six seats; the search's shortest one,
// played through the frame, rescues the round in exactly that many actions.
TEST_F(RiverstepRescue, EveryStartCanBeRescuedWithinTheBudget) {
    std::vector<size_t> seed_three;
    for (int32_t seed = 1; seed <= 6; ++seed) {
        for (int32_t seats = 2; seats <= 6; ++seats) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << seats << " seats");
            ASSERT_EQ(start(kRiverstep, seed, seats), 1);
            RescueSearch search(seats, riverstep_rescue_layout, riverstep_rescue_stability);
            const std::vector<FrameAct> rescue = search.shortest_rescue();
            ASSERT_FALSE(rescue.empty());
            EXPECT_LE(rescue.size(), static_cast<size_t>(5 * seats + 4));
            play(rescue);
            EXPECT_EQ(riverstep_rescue_phase, 2);
            EXPECT_EQ(riverstep_rescue_budget, 5 * seats + 4 - static_cast<int32_t>(rescue.size()));
            if (seed == 3) seed_three.push_back(rescue.size());
        }
    }
    EXPECT_EQ(seed_three, (std::vector<size_t>{7, 11, 14, 18, 21}));
}

}  // namespace
}  // namespace guest_test
