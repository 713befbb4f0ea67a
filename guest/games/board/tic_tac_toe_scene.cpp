// Tic-tac-toe's scene: what the application's render copies in before each
// draw, the only input of the renderer besides the presentation's timers.
#include "guest/core/checked_index.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kSceneWon = 1;

bool three_hold(int32_t a, int32_t b, int32_t c, int32_t mark) {
    return guest::checked_get(ttt_scene_board, a) == mark && guest::checked_get(ttt_scene_board, b) == mark &&
           guest::checked_get(ttt_scene_board, c) == mark;
}

}  // namespace

void ttt_scene_set_cell(int32_t row, int32_t left, int32_t middle, int32_t right) {
    if (row < 0 || row > 2) return;
    ttt_scene_board[3 * row] = left;
    ttt_scene_board[3 * row + 1] = middle;
    ttt_scene_board[3 * row + 2] = right;
}

// The scene's phase global shares this setter's name; it is the one at
// global scope.
void ttt_scene_phase(int32_t phase) {
    ::ttt_scene_phase = phase;
}

void ttt_scene_set_current_seat(int32_t seat) {
    ttt_scene_current_seat = seat;
}

void ttt_scene_set_winner(int32_t seat) {
    ttt_scene_winner_seat = seat;
}

void ttt_scene_set_viewer(int32_t seat) {
    ttt_scene_viewer_seat = seat;
}

void ttt_scene_flags(int32_t waiting, int32_t game_started) {
    ttt_scene_waiting = waiting != 0 ? 1 : 0;
    ttt_scene_ready = game_started != 0 ? 1 : 0;
}

void ttt_scene_set_can_rematch(int32_t can_rematch) {
    ttt_scene_can_rematch = can_rematch != 0 ? 1 : 0;
}

int32_t ttt_cell_on_winning_line(int32_t cell, int32_t mark) {
    if (cell < 0 || cell >= kTttCells || (mark != 1 && mark != 2)) return 0;
    int32_t row = cell / 3, column = cell % 3;
    if (three_hold(3 * row, 3 * row + 1, 3 * row + 2, mark)) return 1;
    if (three_hold(column, column + 3, column + 6, mark)) return 1;
    if ((cell == 0 || cell == 4 || cell == 8) && three_hold(0, 4, 8, mark)) return 1;
    if ((cell == 2 || cell == 4 || cell == 6) && three_hold(2, 4, 6, mark)) return 1;
    return 0;
}

int32_t ttt_cell_highlighted(int32_t cell) {
    if (::ttt_scene_phase != kSceneWon) return 0;
    // Before any state was accepted there is no grow-in to wait for.
    if (ttt_present_has_identity != 0 && ttt_present_win_visible == 0) return 0;
    return ttt_cell_on_winning_line(cell, ttt_scene_winner_seat + 1);
}

}  // namespace board_games
