// Tic-tac-toe's rules: the board, the place command and the line tests the
// game and the practice bot share.
#include "guest/core/checked_index.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

enum Phase : int32_t { kPlaying = 1, kWon = 2, kDrawn = 3 };

enum Result : int32_t {
    kAccepted = 0,
    kBadSeat = 7,
    kNotYourTurn = 9,
    kCellTaken = 10,
    kBadCell = 11,
    kGameOver = 12,
};

// The eight lines in the order every scan uses: rows, columns, diagonals.
constexpr int32_t kLines[8][3] = {
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6},
};

constexpr int32_t kCentre = 4;
constexpr int32_t kCentreAndCorners[5] = {0, 2, 4, 6, 8};

bool cell_in_range(int32_t cell) {
    return cell >= 0 && cell < kTttCells;
}

// The first cell found on any line for the mark, or -1.
int32_t scan_lines_for(int32_t mark) {
    for (const auto &line : kLines) {
        int32_t cell = ttt_line_candidate(line[0], line[1], line[2], mark);
        if (cell >= 0) return cell;
    }
    return -1;
}

}  // namespace

void ttt_reset(void) {
    for (int32_t &cell : tic_tac_toe::board) cell = 0;
    tic_tac_toe::phase = kPlaying;
    tic_tac_toe::current_seat = 0;
    tic_tac_toe::winner_seat = -1;
    tic_tac_toe::move_count = 0;
}

int32_t ttt_apply_place(int32_t seat, int32_t cell) {
    if (seat < 0 || seat > 1) return kBadSeat;
    if (tic_tac_toe::phase == kWon || tic_tac_toe::phase == kDrawn) return kGameOver;
    if (seat != tic_tac_toe::current_seat) return kNotYourTurn;
    if (!cell_in_range(cell)) return kBadCell;
    if (tic_tac_toe::board[cell] != 0) return kCellTaken;
    tic_tac_toe::board[cell] = seat + 1;
    tic_tac_toe::move_count += 1;
    // A line wins even on the ninth mark; after the round ends the current
    // seat stays the last mover.
    if (ttt_has_line(seat + 1) != 0) {
        tic_tac_toe::phase = kWon;
        tic_tac_toe::winner_seat = seat;
    } else if (tic_tac_toe::move_count == kTttCells) {
        tic_tac_toe::phase = kDrawn;
    } else {
        tic_tac_toe::current_seat = 1 - seat;
    }
    return kAccepted;
}

int32_t ttt_has_line(int32_t mark) {
    for (const auto &line : kLines) {
        if (ttt_cell_value(line[0]) == mark && ttt_cell_value(line[1]) == mark && ttt_cell_value(line[2]) == mark) {
            return 1;
        }
    }
    return 0;
}

int32_t ttt_cell_value(int32_t cell) {
    return cell_in_range(cell) ? guest::checked_get(tic_tac_toe::board, cell) : -1;
}

int32_t ttt_cell_with_trial(int32_t cell, int32_t trial_cell, int32_t trial_value) {
    return cell == trial_cell ? trial_value : ttt_cell_value(cell);
}

int32_t ttt_line_candidate(int32_t a, int32_t b, int32_t c, int32_t mark) {
    int32_t va = ttt_cell_value(a), vb = ttt_cell_value(b), vc = ttt_cell_value(c);
    if (va == 0 && vb == mark && vc == mark) return a;
    if (vb == 0 && va == mark && vc == mark) return b;
    if (vc == 0 && va == mark && vb == mark) return c;
    return -1;
}

int32_t ttt_find_line_move(int32_t seat) {
    int32_t win = scan_lines_for(seat + 1);
    if (win >= 0) return win;
    int32_t block = scan_lines_for(2 - seat);
    if (block >= 0) return block;
    if (ttt_cell_value(kCentre) == 0) return kCentre;
    for (int32_t cell : kCentreAndCorners) {
        if (ttt_cell_value(cell) == 0) return cell;
    }
    for (int32_t cell = 0; cell < kTttCells; ++cell) {
        if (ttt_cell_value(cell) == 0) return cell;
    }
    return -1;
}

}  // namespace board_games
