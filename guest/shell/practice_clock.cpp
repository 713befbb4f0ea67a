// The practice bots' clocks: the action-game bots every 6th tick, the board
// and party bots every 30th, so a human move answered by a board bot is seen
// at least half a second later. A refused bot move is simply tried again at
// its next clock step.
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/practice.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/lockstep.h"

namespace shell {

namespace {

constexpr int32_t kBotSeat = 1;
constexpr int32_t kBoardPeriod = 30;
constexpr int32_t kActionPeriod = 6;
constexpr int32_t kPlaying = 1;

enum GameId : int32_t { kTicTacToe = 1, kMaze = 3, kCheckers = 4, kNaval = 5, kChess = 9, kRally = 10 };

bool bot_to_move(int32_t game_id, int32_t phase, int32_t current_seat) {
    return selected_game == game_id && phase == kPlaying && current_seat == kBotSeat;
}

// Submits the bot's input for a turn it has not yet had accepted.
int32_t submit_action_turn(int32_t turn, int32_t (*submit)(int32_t, int32_t, int32_t), int32_t (*input)(int32_t)) {
    if (turn == practice_action_last_turn) return 0;
    int32_t result = submit(kBotSeat, turn, input(kBotSeat));
    if (result == 0) practice_action_last_turn = turn;
    return result;
}

}  // namespace

bool practice_session_halted(void) {
    return session::paused != 0 || session::session_ended != 0;
}

void practice_board_bot_step(void) {
    if (practice_session_halted()) return;
    if (bot_to_move(kTicTacToe, tic_tac_toe::phase, tic_tac_toe::current_seat)) {
        int32_t cell = board_games::ttt_find_line_move(kBotSeat);
        if (cell >= 0) session_seat_place_ttt_cell(kBotSeat, cell);
    } else if (bot_to_move(kCheckers, checkers_phase, checkers_current_seat)) {
        practice_checkers_bot_move(kBotSeat);
    } else if (bot_to_move(kChess, chess_phase, chess_current_seat)) {
        practice_chess_bot_move(kBotSeat);
    } else if (bot_to_move(kNaval, naval_phase, naval_current_seat)) {
        int32_t cell = practice_naval_bot_target(kBotSeat);
        if (cell >= 0) session_seat_naval_fire(kBotSeat, cell);
    }
}

int32_t practice_action_step(void) {
    practice_action_ticks = (practice_action_ticks + 1) % kActionPeriod;
    if (practice_action_ticks != 0) return 0;
    if (selected_game == kMaze && maze_phase == kPlaying) {
        return submit_action_turn(lockstep_get_next_commit_turn(), session_seat_maze_input, practice_maze_bot_input);
    }
    if (selected_game == kRally && rally_phase == kPlaying) {
        return submit_action_turn(party_games::rally_turn_rounded(), session_seat_rally_input,
                                  practice_rally_bot_input);
    }
    return 0;
}

void practice_tick(void) {
    if (selected_game == 0 || practice_session_halted()) return;
    practice_ticks = (practice_ticks + 1) % kBoardPeriod;
    practice_action_step();
    if (practice_ticks != 0) return;
    practice_board_bot_step();
    practice_party_bot_step();
}

}  // namespace shell
