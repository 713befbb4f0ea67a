// Go fish's practice bot on the real practice session (the bot plays seat
// 1): it asks the host for the ranks it holds in turn, round-robin from the
// rank after its last ask, through the session like a phone's ask, and only
// on its own turn, with cards, while the session runs.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kBotSeat = 1;

class GoFishBot : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(2));
    }
    // The bot to move holding one card of each of these ranks, and the host
    // one of every rank, so every ask is a catch that names its rank.
    static void bot_holds(const std::vector<int32_t> &ranks) {
        for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
            go_fish_rank_counts[rank] = 1;
            go_fish_rank_counts[kGoFishRanks * kBotSeat + rank] = 0;
        }
        go_fish_hand_sizes[0] = kGoFishRanks;
        for (int32_t rank : ranks) go_fish_rank_counts[kGoFishRanks * kBotSeat + rank] = 1;
        go_fish_hand_sizes[kBotSeat] = static_cast<int32_t>(ranks.size());
        go_fish_current_seat = kBotSeat;
        go_fish_last_public_action = 0;
    }
    static int32_t bot_sequence(void) { return session::seats::last_processed_sequence[kBotSeat]; }
};

struct BotCase {
    const char *what;
    int32_t first_rank;
    std::vector<int32_t> held;
    int32_t asked;  // -1: nothing sent
    int32_t next_rank;
};

TEST_F(GoFishBot, AsksTheHostForItsRanksInTurn) {
    const BotCase cases[] = {
        {"from the king round to the ace", 12, {0, 5}, 0, 1}, {"from the ace", 0, {0, 5}, 0, 1},
        {"on to the next rank held", 1, {0, 5}, 5, 6},        {"the king itself", 12, {3, 12}, 12, 0},
        {"an empty hand asks nothing", 4, {}, -1, 4},
    };
    for (const BotCase &c : cases) {
        SCOPED_TRACE(c.what);
        bot_holds(c.held);
        practice_party_rank = c.first_rank;
        const int32_t sequence = bot_sequence();
        shell::practice_party_bot_step();
        EXPECT_EQ(practice_party_rank, c.next_rank);
        if (c.asked < 0) {
            EXPECT_EQ(bot_sequence(), sequence);
            EXPECT_EQ(go_fish_last_public_action, 0);
            continue;
        }
        EXPECT_EQ(bot_sequence(), sequence + 1);
        EXPECT_EQ(go_fish_last_public_action, 100000 + 1000 * kBotSeat + c.asked);  // of the host
    }
}

TEST_F(GoFishBot, WaitsForItsTurnAndARunningSession) {
    bot_holds({0, 5});
    const int32_t sequence = bot_sequence();
    go_fish_current_seat = 0;
    shell::practice_party_bot_step();
    go_fish_current_seat = kBotSeat;
    session::paused = 1;
    shell::practice_party_bot_step();
    EXPECT_EQ(bot_sequence(), sequence);
    EXPECT_EQ(practice_party_rank, 0);
    // Another party game's bot is not go fish's: sketch guess's, with no
    // sketch game running, sends nothing.
    session::paused = 0;
    selected_game = 7;
    shell::practice_party_bot_step();
    EXPECT_EQ(bot_sequence(), sequence);
}

// Once the host's turn passes, the practice clock has the bot ask within 30
// ticks.
TEST_F(GoFishBot, AnswersTheHostsMissOnThePracticeClock) {
    for (int32_t asks = 0; asks < 20 && go_fish_current_seat == 0; ++asks) {
        int32_t rank = 0;
        while (go_fish_rank_count(0, rank) == 0) ++rank;
        ASSERT_EQ(shell::session_seat_ask_go_fish(0, kBotSeat, rank), 0);
    }
    ASSERT_EQ(go_fish_current_seat, kBotSeat);
    const int32_t sequence = bot_sequence();
    for (int32_t tick = 0; tick < 30 && bot_sequence() == sequence; ++tick) app_tick();
    EXPECT_EQ(bot_sequence(), sequence + 1);
    EXPECT_EQ(go_fish_action_asker(go_fish_last_public_action), kBotSeat);
}

}  // namespace
}  // namespace guest_test
