// Maze bombers' rules and seat view: the start and its view against golden
// values computed outside the program, the input checks as a table, the
// bomb's rising edge, walking and its refusals, the fuse and the blast, and
// the end of the game. Scenes are set up on an emptied arena.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/stage/lockstep.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kEpoch = 1;
constexpr int32_t kUp = 1, kRight = 2, kDown = 3, kLeft = 4, kBomb = 8;

std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(maze_snapshot_words + first, maze_snapshot_words + first + count);
}

bool flame(int32_t x, int32_t y) {
    return ((maze_flame_rows[y] >> x) & 1) != 0;
}

class MazeRules : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        lockstep::session_epoch = kEpoch;
    }
    static void start(int32_t count, int32_t seed = 1) {
        ASSERT_EQ(maze_start(seed, (1 << count) - 1, count), 1);
    }
    // A started game with no crates and the players placed by hand.
    static void empty_arena(int32_t count) {
        start(count);
        for (int32_t &row : maze_crate_rows) row = 0;
    }
    static void place(int32_t seat, int32_t x, int32_t y) {
        maze_player_x[seat] = x;
        maze_player_y[seat] = y;
    }
    // Every seat's input for the next turn to commit, which then commits.
    static void turn(const std::vector<int32_t> &inputs) {
        int32_t t = shell::lockstep_next_commit_turn();
        for (size_t seat = 0; seat < inputs.size(); ++seat) {
            ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t, static_cast<int32_t>(seat), inputs[seat]), 0) << seat;
        }
        ASSERT_EQ(shell::lockstep_next_commit_turn(), t + 1);
    }
    // One simulation step: six ticks.
    static void step(int32_t steps = 1) {
        for (int32_t i = 0; i < steps * kMazeStepTicks; ++i) maze_step();
    }
    static void plant(int32_t slot, int32_t owner, int32_t x, int32_t y, int32_t fuse) {
        maze_bomb_active[slot] = 1;
        maze_bomb_triggered[slot] = 0;
        maze_bomb_owner[slot] = owner;
        maze_bomb_x[slot] = x;
        maze_bomb_y[slot] = y;
        maze_bomb_fuse[slot] = fuse;
    }
};

// Seed 1, two seats, ring epoch 1: the crates, the players in their corners,
// the never-used bomb slots, turns 0 and 1 committed, and the view hashes.
TEST_F(MazeRules, StartMatchesGoldenView) {
    start(2);
    ASSERT_EQ(maze_build_snapshot(0), 56);
    EXPECT_EQ(view_words(0, 8), (std::vector<int32_t>{1, 1, 2, 1, 1, 3, 0, 0}));
    EXPECT_EQ(view_words(8, 7), (std::vector<int32_t>{0, 48, 40, 234, 8, 40, 0}));
    EXPECT_EQ(view_words(15, 4), (std::vector<int32_t>{1809, 3863, 1105, 3159}));
    EXPECT_EQ(view_words(31, 4), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(view_words(47, 7), std::vector<int32_t>(7, 0));
    EXPECT_EQ(static_cast<uint32_t>(maze_snapshot_words[54]), 0x84b1ee61u);
    EXPECT_EQ(maze_snapshot_words[55], 0);
    EXPECT_EQ(static_cast<uint32_t>(maze_snapshot_hash(0, 0)), 0x54b44621u);
    EXPECT_EQ(static_cast<uint32_t>(maze_snapshot_hash(1, 5)), 0xe1d58443u);
    EXPECT_EQ(maze_snapshot_hash(2, 0), 0);
    EXPECT_EQ(maze_snapshot_word_count, 0);
    EXPECT_EQ(lockstep::input_delay, 2);
    EXPECT_EQ(lockstep::committed_count, 2);
}

TEST_F(MazeRules, StartRefusesOtherSeatsAndSeeds) {
    struct Case {
        int32_t seed, mask, count, started;
    } const cases[] = {
        {1, 7, 3, 1}, {1, 15, 4, 1}, {1, 5, 2, 0}, {1, 1, 1, 0}, {1, 31, 5, 0}, {0, 3, 2, 0}, {1, 0, 2, 0}, {1, -1, 2, 0},
    };
    for (const Case &c : cases) {
        maze_reset();
        EXPECT_EQ(maze_start(c.seed, c.mask, c.count), c.started) << c.mask << "/" << c.count;
        EXPECT_EQ(maze_phase, c.started) << c.mask << "/" << c.count;
    }
}

// Crates lie only on the 17 cells that are neither blocks nor beside a
// spawn, for any seed up to the room's largest.
TEST_F(MazeRules, CratesOnlyOnFreeCells) {
    for (int32_t seed : {1, 794, 2147483647}) {
        start(4, seed);
        int32_t crates = 0;
        for (int32_t y = 0; y < kMazeRows; ++y) {
            for (int32_t x = 0; x < kMazeColumns; ++x) {
                if (!maze_crate_at(x, y)) continue;
                crates += 1;
                EXPECT_EQ(maze_is_block(x, y), 0) << seed << ": " << x << "," << y;
                for (int32_t seat = 0; seat < 4; ++seat) {
                    int32_t d = std::abs(x - maze_spawn_x(seat)) + std::abs(y - maze_spawn_y(seat));
                    EXPECT_GT(d, 1) << seed << ": " << x << "," << y;
                }
            }
        }
        EXPECT_GT(crates, 0) << seed;
        EXPECT_LE(crates, 17) << seed;
    }
}

TEST_F(MazeRules, InputChecks) {
    struct Case {
        int32_t input, seat, ahead, result;
    } const cases[] = {
        {5, 0, 0, 8},  {13, 0, 0, 8}, {16, 0, 0, 8}, {-1, 0, 0, 8}, {12, 0, 0, 0}, {4, 1, 0, 0},
        {0, 2, 0, 5},  {0, -1, 0, 5}, {0, 0, 8, 7},  {0, 0, 7, 0},  {0, 0, -1, 7},
    };
    for (const Case &c : cases) {
        start(2);
        int32_t t = shell::lockstep_next_commit_turn() + c.ahead;
        EXPECT_EQ(maze_apply_lockstep_input(kEpoch, t, c.seat, c.input), c.result)
            << c.input << " seat " << c.seat << " +" << c.ahead;
    }
    start(2);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 0, 3), 0);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 0, 3), 0);  // the same input again
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 0, 4), 7);  // a different one
    EXPECT_EQ(shell::lockstep_input_of(2, 0), 3);
    maze_reset();
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 0, 3), 8);  // no game
}

// A turn commits once every seat has sent it; a seat that is out sends too,
// its input stored as 0.
TEST_F(MazeRules, TurnsCommitWhenEverySeatSent) {
    start(3);
    maze_player_alive[2] = 0;
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 0, kRight), 0);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 3, 0, kDown), 0);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 1, kLeft), 0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 2);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 3, 1, kLeft), 0);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 2, 2, kUp), 0);
    EXPECT_EQ(shell::lockstep_input_of(2, 2), 0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 3);  // one commit per complete turn
    EXPECT_EQ(maze_input[0], kRight);
    EXPECT_EQ(maze_apply_lockstep_input(kEpoch, 3, 2, kUp), 0);
    EXPECT_EQ(shell::lockstep_next_commit_turn(), 4);
    EXPECT_EQ(maze_input[0], kDown);
}

// Holding the bomb bit over several turns asks for one bomb; releasing and
// pressing again asks for another.
TEST_F(MazeRules, BombIsAskedForOnItsRisingEdge) {
    empty_arena(2);
    turn({kBomb, 0});
    EXPECT_EQ(maze_bomb_queued[0], 1);
    step();
    EXPECT_EQ(maze_bomb_word(0), 0 + 8 * 1 + 64 * 1 + 512 * 7 + 4096);  // fuse 17, stage 7
    EXPECT_EQ(maze_bomb_queued[0], 0);
    turn({kBomb + kDown, 0});
    EXPECT_EQ(maze_bomb_queued[0], 0);
    turn({0, 0});
    turn({kBomb, 0});
    EXPECT_EQ(maze_bomb_queued[0], 1);
    step();  // its own bomb is still live: nothing planted, the ask spent
    EXPECT_EQ(maze_bomb_active[1], 0);
    EXPECT_EQ(maze_bomb_queued[0], 0);
}

// Seat 0 walks along row 1 with the turns committed before each step: a
// press walks one cell even when the turn that lets it go commits before
// the step, a held direction walks each step and stops with the turn that
// lets go, and of a press and another direction before one step the press
// walks first, then the direction held.
TEST_F(MazeRules, EveryPressWalksAtLeastOnce) {
    struct Case {
        const char *name;
        std::vector<std::vector<int32_t>> turns_before_step;  // seat 0's inputs
        std::vector<int32_t> x_after_step;
    } const cases[] = {
        {"tapped, let go before the step", {{kRight, 0}, {}, {}}, {2, 2, 2}},
        {"tapped over a step", {{kRight}, {0}, {}}, {2, 2, 2}},
        {"held, let go", {{kRight}, {kRight}, {kRight}, {0}, {}}, {2, 3, 4, 4, 4}},
        {"held, let go before a step", {{kRight}, {kRight, 0}, {}}, {2, 2, 2}},
        {"tapped, then the other way held", {{kRight, kLeft}, {}, {0}}, {2, 1, 1}},
        {"tapped with a bomb, let go", {{kRight + kBomb, 0}, {}}, {2, 2}},
    };
    for (const auto &c : cases) {
        empty_arena(2);
        place(1, 7, 5);
        std::vector<int32_t> xs;
        for (const auto &turns : c.turns_before_step) {
            for (int32_t input : turns) turn({input, 0});
            step();
            xs.push_back(maze_player_x[0]);
        }
        EXPECT_EQ(xs, c.x_after_step) << c.name;
        EXPECT_EQ(maze_player_y[0], 1) << c.name;
    }
    // The last case's one bomb, live where its player stood after the step.
    EXPECT_EQ(maze_bomb_word(0) / 8 % 64, 2 + 8 * 1);
    EXPECT_EQ(maze_bomb_word(0) / 4096 % 2, 1);
    EXPECT_EQ(maze_bomb_active[1], 0);
}

// A phone sends each turn before the turn commits (the ring waits for every
// seat), so a turn sent after the finger lifts reaches the room while the
// turns sent before it, still held, wait to commit. Seat 0 walks right from
// (2, 1); each row is what it has sent of turns t, t + 1, ... before the
// step, then whether seat 1 has sent them too (they commit), and the column
// seat 0 stands in after the step.
TEST_F(MazeRules, AHoldStopsOnceTheSeatHasSentItsRelease) {
    struct Case {
        const char *name;
        std::vector<int32_t> sent;  // seat 0's inputs for the next open turns
        bool committed;             // seat 1 has sent them too
        int32_t x_after_step;
    } const cases[] = {
        {"still held, not committed yet", {kRight}, false, 3},
        {"held, then let go: sent, not committed", {kRight, 0}, false, 2},
        {"held, then let go: committed", {kRight, 0}, true, 2},
        {"let go, another way pressed next", {kRight, 0, kDown}, false, 2},
        {"held on, committed", {kRight, kRight}, true, 3},
    };
    for (const auto &c : cases) {
        empty_arena(2);
        place(1, 7, 5);
        turn({kRight, 0});
        step();
        ASSERT_EQ(maze_player_x[0], 2) << c.name;
        int32_t first = shell::lockstep_next_commit_turn();
        for (size_t i = 0; i < c.sent.size(); ++i) {
            int32_t t = first + static_cast<int32_t>(i);
            ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t, 0, c.sent[i]), 0) << c.name;
            if (c.committed) {
                ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t, 1, 0), 0) << c.name;
            }
        }
        ASSERT_EQ(shell::lockstep_next_commit_turn(), c.committed ? first + static_cast<int32_t>(c.sent.size()) : first)
            << c.name;
        step();
        EXPECT_EQ(maze_player_x[0], c.x_after_step) << c.name;
        EXPECT_EQ(maze_player_y[0], 1) << c.name;
    }
    // A tap whose turn has not committed by the step still walks once it
    // does, although the seat has already sent the turn letting go.
    empty_arena(2);
    place(1, 7, 5);
    int32_t t = shell::lockstep_next_commit_turn();
    ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t, 0, kRight), 0);
    ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t + 1, 0, 0), 0);
    step();
    EXPECT_EQ(maze_player_x[0], 1);
    ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t, 1, 0), 0);
    ASSERT_EQ(maze_apply_lockstep_input(kEpoch, t + 1, 1, 0), 0);
    step(2);
    EXPECT_EQ(maze_player_x[0], 2);
}

TEST_F(MazeRules, FuseStages) {
    const int32_t stages[19] = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7};
    for (int32_t fuse = 0; fuse <= 18; ++fuse) EXPECT_EQ(maze_fuse_stage(fuse), stages[fuse]) << fuse;
    EXPECT_EQ(maze_fuse_stage(-3), 0);
}

// Walking: one cell a step, refused into blocks and crates, both refused
// when two want one cell or swap, and nobody follows into a cell being left.
TEST_F(MazeRules, WalkingAndItsRefusals) {
    struct Case {
        const char *name;
        int32_t x0, y0, in0, x1, y1, in1;
        int32_t ex0, ey0, ex1, ey1;
        bool moving0, moving1;
    } const cases[] = {
        {"free walk", 1, 1, kRight, 7, 1, kDown, 2, 1, 7, 2, true, true},
        {"into a block", 1, 1, kUp, 7, 1, kRight, 1, 1, 7, 1, false, false},
        {"standing still", 1, 1, 0, 7, 1, 0, 1, 1, 7, 1, true, true},
        {"same cell", 3, 1, kRight, 5, 1, kLeft, 3, 1, 5, 1, false, false},
        {"swap", 3, 1, kRight, 4, 1, kLeft, 3, 1, 4, 1, false, false},
        {"following", 3, 1, kRight, 4, 1, kRight, 3, 1, 5, 1, false, true},
    };
    for (const auto &c : cases) {
        empty_arena(2);
        place(0, c.x0, c.y0);
        place(1, c.x1, c.y1);
        turn({c.in0, c.in1});
        step();
        EXPECT_EQ(std::vector<int32_t>({maze_player_x[0], maze_player_y[0], maze_player_x[1], maze_player_y[1]}),
                  std::vector<int32_t>({c.ex0, c.ey0, c.ex1, c.ey1}))
            << c.name;
        EXPECT_EQ(maze_player_moving[0], c.moving0 ? 1 : 0) << c.name;
        EXPECT_EQ(maze_player_moving[1], c.moving1 ? 1 : 0) << c.name;
    }
    empty_arena(2);
    maze_crate_rows[1] = 1 << 2;
    turn({kRight, 0});
    step();
    EXPECT_EQ(maze_player_x[0], 1);  // a crate
    EXPECT_EQ(maze_player_facing[0], 1);
}

// A fresh bomb: its owner stands on it without moving and can walk off it;
// then nobody, the owner included, walks onto it.
TEST_F(MazeRules, FreshBombBlocksAllButItsOwner) {
    empty_arena(2);
    place(0, 3, 1);
    place(1, 5, 1);
    turn({kBomb, 0});
    step();
    ASSERT_EQ(maze_bomb_at(3, 1), 0);
    step();  // standing on its bomb, it is refused its own cell
    EXPECT_EQ(maze_player_moving[0], 0);
    EXPECT_EQ(maze_player_moving[1], 1);
    EXPECT_EQ(maze_can_move(3, 1, 1), 0);
    turn({kRight, kLeft});  // both want (4, 1): both stay
    step();
    turn({kDown, kLeft});
    step();
    EXPECT_EQ(std::vector<int32_t>({maze_player_x[0], maze_player_y[0], maze_player_x[1]}),
              std::vector<int32_t>({3, 2, 4}));
    turn({kUp, kLeft});
    step();
    EXPECT_EQ(std::vector<int32_t>({maze_player_x[0], maze_player_y[0], maze_player_x[1]}),
              std::vector<int32_t>({3, 2, 4}));
    EXPECT_EQ(maze_player_moving[0] + maze_player_moving[1], 0);
}

// A bomb blasts in the 18th step counting its planting step: two cells each
// way, a block ending a direction before it, a crate taken and ending it
// after, a second bomb set off in the same step; the flames last one step.
TEST_F(MazeRules, BlastReachStopsAndChains) {
    empty_arena(2);
    place(0, 3, 1);
    place(1, 7, 5);
    maze_crate_rows[1] = 1 << 5;
    turn({kBomb, 0});
    step();
    place(0, 1, 5);  // out of reach
    plant(1, 1, 3, 3, 30);
    step(16);
    EXPECT_EQ(maze_bomb_fuse[0], 1);
    EXPECT_EQ(maze_flame_rows[1], 0);
    step();
    const int32_t expected[7] = {0, 0b111110, 0b1000, 0b111110, 0b1000, 0b1000, 0};
    for (int32_t y = 0; y < kMazeRows; ++y) EXPECT_EQ(maze_flame_rows[y], expected[y]) << "row " << y;
    EXPECT_TRUE(flame(5, 1));    // the crate's cell burns
    EXPECT_FALSE(flame(6, 1));   // and stops the flames
    EXPECT_FALSE(flame(3, 0));   // the border
    EXPECT_EQ(maze_crate_at(5, 1), 0);
    EXPECT_EQ(maze_bomb_active[0] + maze_bomb_active[1], 0);
    EXPECT_EQ(maze_bomb_triggered[1], 1);
    EXPECT_EQ(maze_phase, 1);
    step();
    for (int32_t y = 0; y < kMazeRows; ++y) EXPECT_EQ(maze_flame_rows[y], 0) << "row " << y;
}

// A player walking into the flames is out; the last one standing wins; the
// last two caught together make a draw.
TEST_F(MazeRules, PlayersOutAndTheEnd) {
    empty_arena(3);
    place(0, 1, 3);
    place(1, 5, 2);
    place(2, 7, 5);
    plant(0, 2, 3, 1, 1);
    turn({0, kUp, 0});
    step();
    EXPECT_EQ(maze_player_alive[1], 0);  // walked into the blast
    EXPECT_EQ(maze_player_alive[0], 1);
    EXPECT_EQ(maze_last_action, 101);
    EXPECT_EQ(maze_phase, 1);

    empty_arena(3);
    place(0, 3, 1);
    place(1, 5, 1);
    place(2, 7, 5);
    plant(0, 2, 4, 1, 1);
    turn({0, 0, 0});
    step();
    EXPECT_EQ(maze_phase, 2);
    EXPECT_EQ(maze_winner_mask, 1 << 2);
    EXPECT_EQ(maze_step(), 0);

    empty_arena(2);
    place(0, 3, 1);
    place(1, 5, 1);
    plant(0, 0, 4, 1, 1);
    turn({0, 0});
    step();
    EXPECT_EQ(maze_phase, 2);
    EXPECT_EQ(maze_winner_mask, 0);
}

// Players still standing whose phones have all gone stand still for good:
// the game ends at the first step that finds none of them played, and they
// share the win over those put out. A seat still connected (a phone, the
// host, practice's bot) keeps it going; so does a host still standing.
TEST_F(MazeRules, EndsOnceNoPlayerStandingIsPlayed) {
    struct Case {
        const char *name;
        int32_t departed;  // seats held for a phone that has gone
        int32_t out;       // players already put out
        bool host_blast;   // the host is caught in a blast in this step
        bool seat1_caught;  // seat 1 stands in the same blast
        int32_t phase;
        int32_t winners;
    };
    const Case cases[] = {
        {"every phone gone, then the host blown up", 0b1110, 0, true, false, 2, 0b1110},
        {"the same blast takes a departed player too", 0b1110, 0, true, true, 2, 0b1100},
        {"the host already out, the last phone gone", 0b1110, 0b0001, false, false, 2, 0b1110},
        {"the connected phones already out", 0b1100, 0b0010, true, false, 2, 0b1100},
        {"one phone still in plays on", 0b0110, 0, true, false, 1, 0},
        {"every phone in plays on", 0, 0, true, false, 1, 0},
        {"the host standing plays on", 0b1110, 0, false, false, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empty_arena(4);
        for (int32_t seat = 0; seat < 4; ++seat) {
            session::seats::assigned[seat] = 1;
            session::seats::connected[seat] = (c.departed >> seat & 1) != 0 ? 0 : 1;
            if ((c.out >> seat & 1) != 0) maze_player_alive[seat] = 0;
        }
        if (c.seat1_caught) place(1, 3, 1);
        if (c.host_blast) plant(0, 0, 1, 1, 1);
        step();
        EXPECT_EQ(maze_player_alive[0], c.host_blast || (c.out & 1) != 0 ? 0 : 1);
        EXPECT_EQ(maze_phase, c.phase);
        EXPECT_EQ(maze_winner_mask, c.winners);
    }
}

// Every tick of a running game counts; the simulation steps on every sixth.
TEST_F(MazeRules, StepRunsEverySixthTick) {
    empty_arena(2);
    turn({kRight, 0});
    for (int32_t tick = 1; tick <= 5; ++tick) {
        EXPECT_EQ(maze_step(), 1);
        EXPECT_EQ(maze_simulation_phase, tick);
    }
    EXPECT_EQ(maze_player_x[0], 1);
    EXPECT_EQ(maze_step(), 1);
    EXPECT_EQ(maze_simulation_phase, 0);
    EXPECT_EQ(maze_player_x[0], 2);
    maze_reset();
    EXPECT_EQ(maze_step(), 0);
}

}  // namespace
}  // namespace guest_test
