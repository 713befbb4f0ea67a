// The host's screen keeps pace with the game, tick by tick through the
// guest's own tick at 60 a second: in practice, both seats of a game that
// plays its moves in turn move every 6 ticks (0.1 s, as fast as people can
// tap), faster than the presentation plays them. However long the run, once
// the moves stop the host's screen has played the last one out within a
// second: settled, or for go fish's last ask its result in the panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace guest_test {
namespace {

constexpr int32_t kMoveEvery = 6;    // ticks between moves: 0.1 s
constexpr int32_t kMoment = 60;      // ticks the screen may trail the last move: 1 s
constexpr int32_t kLongEnough = 1200;  // ticks: far longer than any queue could hold

// The seat to move asks the other seat for the first rank it holds.
void go_fish_move(void) {
    const int32_t seat = go_fish_current_seat;
    for (int32_t rank = 0; rank < board_games::kGoFishRanks; ++rank) {
        if (board_games::go_fish_rank_count(seat, rank) > 0) {
            shell::session_seat_ask_go_fish(seat, 1 - seat, rank);
            return;
        }
    }
}

void checkers_move(void) {
    shell::practice_checkers_bot_move(checkers_current_seat);
}

void naval_move(void) {
    const int32_t cell = shell::practice_naval_bot_target(naval_current_seat);
    if (cell >= 0) shell::session_seat_naval_fire(naval_current_seat, cell);
}

void chess_move(void) {
    shell::practice_chess_bot_move(chess_current_seat);
}

bool settled(void) {
    return app_selected_game_presentation_settled() != 0;
}

struct PaceCase {
    const char *name;
    const char *game;
    int32_t game_id;
    int32_t moves;  // at most this many, fewer when the game ends first
    void (*move)(void);
    bool (*playing)(void);
    bool (*caught_up)(void);
};

void PrintTo(const PaceCase &c, std::ostream *os) {
    *os << c.game;
}

const PaceCase kCases[] = {
    {"GoFish", "go fish", 2, 400, go_fish_move, [] { return go_fish_phase == 1; },
     [] { return settled() || board_games::go_fish_present_results_ready() != 0; }},
    {"Checkers", "checkers", 4, 400, checkers_move, [] { return checkers_phase == 1; }, settled},
    {"NavalGrid", "naval grid", 5, 400, naval_move, [] { return naval_phase == 1; }, settled},
    {"Chess", "chess", 9, 60, chess_move, [] { return chess_phase == 1; }, settled},
};

class PresentationPace : public PracticeGameTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PresentationPace, TheHostsScreenCatchesUpWithinAMomentOfTheLastMove) {
    const PaceCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(practise(c.game_id));
    app_tick();
    int32_t moves = 0;
    for (; moves < c.moves && c.playing(); ++moves) {
        c.move();
        for (int32_t tick = 0; tick < kMoveEvery; ++tick) app_tick();
    }
    ASSERT_GT(moves, 20) << "the game ended too soon to fall behind";
    // The ticks since the last move's effect, those after it included.
    int32_t behind = kMoveEvery;
    while (behind < kLongEnough && !c.caught_up()) {
        app_tick();
        ++behind;
    }
    std::printf("%s: %d moves, the host's screen caught up %d ticks after the last\n", c.game, moves, behind);
    EXPECT_LE(behind, kMoment) << moves << " moves";
}

INSTANTIATE_TEST_SUITE_P(MovesInTurn, PresentationPace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PaceCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace guest_test
