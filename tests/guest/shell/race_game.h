// The race game: a game for tests only, put in place of a room game's row of
// the game contract so the whole command path (selection, start, moves,
// clock, end of game, rematch) runs on a game whose rules the test knows,
// apart from those of the room game whose row it takes.
//
// Its state is its own (no room game's globals), and its row gives the
// end-of-game check its end: the game that owns the id never sees it.
// Each round every player may pick once; a pick of c scores c points; the
// first to three points wins at once. Its clock ends a round every third
// tick, and after three rounds the highest scores win.
// Its own result codes: 12 not running, 3 the seat does not play,
// 11 a pick outside 0..5, 6 the seat already picked this round.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/stage/game_contract.h"

namespace guest_test {

inline constexpr int32_t kRaceGameId = 6;  // word match's row and state
inline constexpr int32_t kRacePickKind = 9;
inline constexpr int32_t kRaceTarget = 3;
inline constexpr int32_t kRaceRoundTicks = 3;
inline constexpr int32_t kRaceRounds = 3;
inline constexpr int32_t kRaceViewWords = 5;

// The race game's state.
struct RaceState {
    int32_t phase = 0;  // 0 not started, 1 running, 3 finished
    int32_t seed = 0;
    int32_t active_mask = 0;
    int32_t active_count = 0;
    int32_t round_index = 0;
    int32_t winners_mask = 0;
    int32_t submitted_mask = 0;  // seats that picked this round
    int32_t tick_accumulator = 0;
    int32_t scores[8] = {};
};
inline constexpr int32_t kRacePhaseRunning = 1;
inline constexpr int32_t kRacePhaseFinished = 3;

struct RaceStart {
    int32_t game_id, seed, mask, count, epoch;
    bool operator==(const RaceStart &) const = default;
};

// What the race game and the reset loggers saw, for the test to check.
struct RaceLog {
    int32_t start_answer = 1;       // 0 makes every start refuse
    std::vector<RaceStart> starts;  // every start call, in order
    std::vector<shell::GameCommand> moves;
    std::vector<int32_t> resets;    // game ids whose row reset, in order
    std::vector<int32_t> clock_ticks;  // every clock step's ticks, in order
};

RaceLog &race_log();
RaceState &race_state();
// A fresh log; the rows stay as they are.
void race_log_clear(void);

// Puts the race game, not started and with a fresh log, in the row of
// `game_id` (any room game id). Undo with shell::game_contract_restore().
void install_race_game(int32_t game_id = kRaceGameId);
// The moves of `game_id`'s row (its kinds as they are) logged in
// race_log().moves (emptied here) and answered with `answer`; the row keeps
// its other operations.
void install_move_recorder(int32_t game_id, int32_t answer);
// Rows 1..10 and 21 log their resets (and otherwise keep their operations).
void install_reset_loggers(void);

// The race game's view of a seat (0..7), as its row builds it: phase,
// round, the seat's score, whether it picked this round, winners.
std::vector<int32_t> race_view(int32_t seat);
// The hash its row gives for that view at a revision.
int32_t race_view_hash(int32_t seat, int32_t revision);

}  // namespace guest_test

namespace guest_test {

// A session ready for commands without a new session's side calls: the
// registry built, seats 0..seats-1 taken and connected (seat k with client id
// and stable handle k + 1), and the room's connected fields following them.
void open_test_room(int32_t seats);

}  // namespace guest_test
