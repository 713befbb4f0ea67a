// Maze bombers' practice bot as a table of scenes on the seed-1 arena, and
// whole games of the rules against the bot, checked step by step against
// view hashes computed outside the program.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/stage/lockstep.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kEpoch = 1;
constexpr int32_t kBotSeat = 1;

class MazeBot : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        lockstep::session_epoch = kEpoch;
    }
};

struct Bomb {
    int32_t x, y, fuse;
};

struct BotCase {
    const char *what;
    int32_t x, y;
    std::vector<Bomb> own_bombs;
    int32_t crate_rows;  // -1 keeps the seed's crates, else one crate mask for every row
    std::vector<std::pair<int32_t, int32_t>> crates;
    int32_t input;
};

// The host stays at (1, 1); the seed-1 crates are (4, 1), (5, 1), (3, 2),
// (5, 2), (1, 3), (3, 3), (5, 3), (6, 3), (7, 3), (3, 4), (3, 5), (5, 5).
TEST_F(MazeBot, ChoosesByTheSearch) {
    const BotCase cases[] = {
        {"towards the host and the crates", 7, 1, {}, -1, {}, 4},
        {"beside a crate, a way out", 6, 1, {}, -1, {}, 8},
        {"on its own bomb, flees", 6, 1, {{6, 1, 17}}, -1, {}, 2},
        {"beside two crates", 7, 2, {}, -1, {}, 8},
        {"its bomb still live", 7, 2, {{7, 4, 10}}, -1, {}, 1},
        {"walled in on its bomb", 7, 1, {{7, 1, 17}}, 0, {{6, 1}, {7, 2}}, 0},
        {"no crates, the first best cell", 7, 3, {}, 0, {}, 1},
    };
    for (const BotCase &c : cases) {
        ASSERT_EQ(maze_start(1, 3, 2), 1);
        maze_player_x[kBotSeat] = c.x;
        maze_player_y[kBotSeat] = c.y;
        if (c.crate_rows >= 0) {
            for (int32_t &row : maze_crate_rows) row = c.crate_rows;
        }
        for (const auto &[x, y] : c.crates) maze_crate_rows[y] |= 1 << x;
        int32_t slot = 0;
        for (const Bomb &bomb : c.own_bombs) {
            maze_bomb_active[slot] = 1;
            maze_bomb_owner[slot] = kBotSeat;
            maze_bomb_x[slot] = bomb.x;
            maze_bomb_y[slot] = bomb.y;
            maze_bomb_fuse[slot] = bomb.fuse;
            ++slot;
        }
        EXPECT_EQ(shell::practice_maze_bot_input(kBotSeat), c.input) << c.what;
    }
    maze_player_alive[kBotSeat] = 0;
    EXPECT_EQ(shell::practice_maze_bot_input(kBotSeat), 0);  // out
}

// The bot plays seat 1 against an idle host: each turn both inputs, then one
// simulation step (six ticks), then seat 0's view hash at revision 0.
class MazeRun {
public:
    explicit MazeRun(int32_t seed) { EXPECT_EQ(maze_start(seed, 3, 2), 1); }
    // Plays until `steps` steps have run or the game has ended; the hash
    // after the last step.
    uint32_t play_to(int32_t steps) {
        while (steps_ < steps && maze_phase == 1) {
            int32_t turn = shell::lockstep_next_commit_turn();
            int32_t bot = shell::practice_maze_bot_input(kBotSeat);
            EXPECT_EQ(maze_apply_lockstep_input(kEpoch, turn, 0, 0), 0);
            EXPECT_EQ(maze_apply_lockstep_input(kEpoch, turn, kBotSeat, bot), 0);
            for (int32_t tick = 0; tick < kMazeStepTicks; ++tick) EXPECT_EQ(maze_step(), 1);
            steps_ += 1;
        }
        return static_cast<uint32_t>(maze_snapshot_hash(0, 0));
    }
    int32_t steps(void) const { return steps_; }

private:
    int32_t steps_ = 0;
};

TEST_F(MazeBot, SeedSevenNinetyFourAgainstTheIdleHost) {
    const std::map<int32_t, uint32_t> golden = {{1, 0x82e5ae72u}, {10, 0xd0b6b2f4u}, {20, 0x103241eeu}, {40, 0x9f04fe1fu}};
    MazeRun run(794);
    for (const auto &[steps, hash] : golden) {
        EXPECT_EQ(run.play_to(steps), hash) << "step " << steps;
        EXPECT_EQ(maze_phase, 1) << "step " << steps;
    }
    run.play_to(55);
    EXPECT_EQ(maze_player_alive[0], 1);
    EXPECT_EQ(run.play_to(1000), 0x232bdf54u);
    EXPECT_EQ(run.steps(), 56);  // the host is out
    EXPECT_EQ(maze_player_alive[0], 0);
    EXPECT_EQ(maze_phase, 2);
    EXPECT_EQ(maze_winner_mask, 2);
}

TEST_F(MazeBot, SeedOneEnds) {
    MazeRun run(1);
    EXPECT_EQ(run.play_to(1000), 0x0f32a182u);
    EXPECT_EQ(run.steps(), 93);
    EXPECT_EQ(maze_phase, 2);
}

}  // namespace
}  // namespace guest_test
