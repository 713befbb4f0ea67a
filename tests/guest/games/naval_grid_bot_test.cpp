// Naval grid in the room session and against the practice bot: the game's
// contract row (start, the shot, the seat views the snapshot code sends),
// the practice round's fleets, the bot's hunt and its clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/command_application.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/practice.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kBotSeat = 1;

class NavalContract : public GuestCoreTest {};

TEST_F(NavalContract, StartsFiresAndViews) {
    const shell::GameContractRow *row = shell::game_contract_row(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->words, naval_snapshot_words);
    EXPECT_EQ(row->start(5, 1, 5, 2, 1), 0);
    EXPECT_EQ(naval_phase, 0);
    ASSERT_EQ(row->start(5, 1, 3, 2, 1), 1);

    // The snapshot code sends the words with the hash the phones check
    // (golden values computed outside the program).
    ASSERT_EQ(shell::snapshot_build_for_game(0, 0, 5), 56);
    EXPECT_EQ(private_snapshot::word_count, 56);
    EXPECT_EQ(private_snapshot::words[12], 121);
    EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(0x016669e7u));
    ASSERT_EQ(shell::snapshot_build_for_game(1, 2, 5), 56);
    EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(0x511bc3c0u));
    EXPECT_EQ(shell::snapshot_build_for_game(2, 2, 5), 0);

    auto fire = shell::game_contract_move(row, 8);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire(shell::GameCommand{5, 1, 0, 0, 1, 1}), 9);
    EXPECT_EQ(fire(shell::GameCommand{5, 0, 21, 0, 1, 1}), 0);
    EXPECT_EQ(naval_last_outcome, 2);
    EXPECT_EQ(row->clock_step(60), 0);
    row->reset();
    EXPECT_EQ(naval_phase, 0);
    EXPECT_EQ(naval_shots[21], 0);
}

// The cell of a name like "D5" (column letter, row 1..10).
int32_t cell_named(const std::string &name) {
    return (name[0] - 'A') + 10 * (std::stoi(name.substr(1)) - 1);
}

std::vector<int32_t> fleet_cells(int32_t seat) {
    std::vector<int32_t> cells;
    for (int32_t cell = 0; cell < 100; ++cell) {
        if (naval_ship_ids[100 * seat + cell] >= 0) cells.push_back(cell);
    }
    return cells;
}

std::vector<int32_t> cells_named(const std::vector<std::string> &names) {
    std::vector<int32_t> cells;
    for (const std::string &name : names) cells.push_back(cell_named(name));
    std::sort(cells.begin(), cells.end());
    return cells;
}

class NavalPractice : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(5));
        ASSERT_EQ(naval_phase, 1);
    }
};

// Practice round 1 plays seed 794: the host's fleet A4-A7, I6-I8, C6-C8,
// G2-G3 and the bot's E4-E7, G2-G4, B5-D5, I4-I5.
TEST_F(NavalPractice, RoundOneFleets) {
    EXPECT_EQ(naval_seed, 794);
    EXPECT_EQ(fleet_cells(0), cells_named({"A4", "A5", "A6", "A7", "I6", "I7", "I8", "C6", "C7", "C8", "G2", "G3"}));
    EXPECT_EQ(fleet_cells(1), cells_named({"E4", "E5", "E6", "E7", "G2", "G3", "G4", "B5", "C5", "D5", "I4", "I5"}));
    EXPECT_EQ(naval_ship_ids[cell_named("A4")], 0);
    EXPECT_EQ(naval_ship_ids[100 + cell_named("I4")], 3);
}

// A shot whose second argument is not 0 is refused before the game sees it;
// the same shot with 0 is fired.
TEST_F(NavalPractice, ShotWithASecondArgumentIsRefused) {
    EXPECT_EQ(shell::shell_handle_command(0, 8, 0, 1, 3, 2, 1, 1), 8);
    EXPECT_EQ(naval_last_shot_sequence, 0);
    EXPECT_EQ(naval_shots[0], 0);
    EXPECT_EQ(shell::session_seat_naval_fire(0, 0), 0);
    EXPECT_EQ(naval_shots[0], 1);
    EXPECT_EQ(shell::session_seat_naval_fire(0, 1), 9);  // the bot's turn now
    EXPECT_EQ(app_current_turn_seat(), 1);
}

// The bot fires on its clock, 30 ticks after the round's first tick, at the
// top-left cell of its hunt; then the host is to fire again.
TEST_F(NavalPractice, BotFiresOnItsClock) {
    ASSERT_EQ(shell::session_seat_naval_fire(0, 0), 0);
    for (int32_t tick = 0; tick < 29 && naval_last_shot_sequence == 1; ++tick) shell::practice_tick();
    EXPECT_EQ(naval_last_shot_sequence, 1);
    shell::practice_tick();
    EXPECT_EQ(naval_last_shot_sequence, 2);
    EXPECT_EQ(naval_last_shooter, kBotSeat);
    EXPECT_EQ(naval_last_target, 0);
    EXPECT_EQ(naval_current_seat, 0);
}

// Round 1 played out: the host fires at 13 empty cells, then at the bot's
// 12 ship cells; the bot, on its clock, misses 13 times on its
// checkerboard, hits G3 with its 14th shot and sinks G2-G3 with its 15th.
// The host's 25th shot wins, and the end-of-game flow ranks both seats first
// on the ship cells each has left, the host winning.
TEST_F(NavalPractice, RoundOnePlayedToTheEnd) {
    std::vector<int32_t> host_cells = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int32_t> bot_fleet =
        cells_named({"E4", "E5", "E6", "E7", "G2", "G3", "G4", "B5", "C5", "D5", "I4", "I5"});
    host_cells.insert(host_cells.end(), bot_fleet.begin(), bot_fleet.end());
    std::vector<int32_t> bot_shots, bot_outcomes;
    for (size_t shot = 0; shot < host_cells.size(); ++shot) {
        ASSERT_EQ(shell::session_seat_naval_fire(0, host_cells[shot]), 0) << shot;
        if (naval_phase == 2) break;
        for (int32_t tick = 0; tick < 60 && naval_current_seat == kBotSeat; ++tick) shell::practice_tick();
        ASSERT_EQ(naval_current_seat, 0) << "the bot fires within 30 ticks";
        bot_shots.push_back(naval_last_target);
        bot_outcomes.push_back(naval_last_outcome);
    }
    const std::vector<int32_t> bot_expected = {0, 2, 4, 6, 8, 11, 13, 15, 17, 19, 20, 22, 24, 26, 16};
    EXPECT_EQ(std::vector<int32_t>(bot_shots.begin(), bot_shots.begin() + 15), bot_expected);
    EXPECT_EQ(bot_outcomes[13], 2);
    EXPECT_EQ(bot_outcomes[14], 3);
    EXPECT_EQ(naval_sunk_ship_mask[0], 8);  // G2-G3, the host's ship 3
    EXPECT_EQ(naval_last_shot_sequence, 49);
    EXPECT_EQ(naval_phase, 2);
    EXPECT_EQ(naval_winner_seat, 0);
    EXPECT_EQ(naval_last_outcome, 4);

    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(shell::terminal_flow_game_id(), 5);
    EXPECT_EQ(shell::terminal_flow_winner_mask(), 1);
    EXPECT_EQ(shell::terminal_flow_score_at(0), 10);
    EXPECT_EQ(shell::terminal_flow_score_at(1), 0);
    EXPECT_EQ(shell::terminal_flow_rank_at(0), 1);
    EXPECT_EQ(shell::terminal_flow_rank_at(1), 1);
    EXPECT_EQ(shell::terminal_flow_outcome_for_seat(0), 1);
    EXPECT_EQ(shell::terminal_flow_outcome_for_seat(1), 2);
    EXPECT_EQ(shell::session_seat_naval_fire(0, 99), 12);
}

struct Shot {
    int32_t cell;
    bool hit;
};

struct BotCase {
    const char *name;
    std::vector<Shot> shots;  // the bot's shots so far
    int32_t next;
};

// The bot's hunt over its own shots and hits alone (it never looks at the
// other fleet, so the shots are set out as its record shows them).
class NavalBot : public GuestCoreTest {};

TEST_F(NavalBot, PicksByItsScan) {
    std::vector<Shot> before_the_sink = {{0, false},  {2, false},  {4, false},  {6, false},  {8, false},
                                         {11, false}, {13, false}, {15, false}, {17, false}, {19, false},
                                         {20, false}, {22, false}, {24, false}, {26, true},  {16, true}};
    std::vector<Shot> after_25 = before_the_sink;
    after_25.push_back({25, false});
    std::vector<Shot> after_27 = after_25;
    after_27.push_back({27, false});
    std::vector<Shot> every_cell;
    for (int32_t cell = 0; cell < 100; ++cell) every_cell.push_back({cell, false});
    const BotCase cases[] = {
        {"no shot yet: the top-left corner", {}, 0},
        {"misses on 0 and 2: the next even cell", {{0, false}, {2, false}}, 4},
        {"one hit at 44: its upper neighbour first", {{44, true}}, 34},
        {"after a sunk 2-ship it goes on beside it", before_the_sink, 25},
        {"then", after_25, 27},
        {"and then below", after_27, 36},
        {"the hits 26 and 16 alone: an even cell beside a hit", {{26, true}, {16, true}}, 6},
        {"a hit in the corner", {{99, true}}, 89},
        {"every cell fired at", every_cell, -1},
    };
    for (const BotCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t &shot : naval_shots) shot = 0;
        for (int32_t &hit : naval_hits) hit = 0;
        for (const Shot &shot : c.shots) {
            naval_shots[100 * kBotSeat + shot.cell] = 1;
            naval_hits[100 * kBotSeat + shot.cell] = shot.hit ? 1 : 0;
        }
        // Seat 0's record is not the bot's: a shot and a hit there change nothing.
        naval_shots[c.next < 0 ? 0 : c.next] = 1;
        naval_hits[1] = 1;
        EXPECT_EQ(shell::practice_naval_bot_target(kBotSeat), c.next);
    }
    EXPECT_EQ(shell::practice_naval_bot_target(2), -1);
}

}  // namespace
}  // namespace guest_test
