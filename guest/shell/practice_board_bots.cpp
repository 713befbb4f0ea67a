// The practice bots of the two-seat board games. Each is a fixed scan over
// the game's legality queries: the same position always gives the same move,
// and the scan order decides every tie. A bot submits through the seat
// submitter exactly as a player's tap does and never changes the game itself.
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace shell {

// The lowest-numbered legal jump when a jump is due (only the forced piece's
// while one is set), else the lowest-numbered legal step; nothing when the
// seat has no move.
void practice_checkers_bot_move(int32_t seat) {
    using namespace board_games;
    bool jump_exists = checkers_player_has_jump(seat) != 0;
    for (int32_t from = 0; from < kCheckersSquares; ++from) {
        if (checkers_forced_piece >= 0 && from != checkers_forced_piece) continue;
        for (int32_t to = 0; to < kCheckersSquares; ++to) {
            bool taken = checkers_is_legal_jump(from, to, seat) != 0 ||
                         (!jump_exists && checkers_is_legal_step(from, to, seat) != 0);
            if (!taken) continue;
            session_seat_checkers_move(seat, from, to);
            return;
        }
    }
}

namespace {

constexpr int32_t kChessNoScore = -10000;
constexpr int32_t kChessQueenPromotion = 4;
constexpr int32_t kChessPromotionStride = 64;

// One move deep: the most valuable capture first, then a promotion, then a
// pawn move, then the move that ends nearest the centre files (0 on the a-
// and h-files, 6 on the d- and e-files).
int32_t chess_move_score(int32_t from, int32_t to, int32_t promotion) {
    using namespace board_games;
    int32_t off_centre = 2 * chess_square_file(to) - 7;
    int32_t centre = 7 - (off_centre < 0 ? -off_centre : off_centre);
    return 100 * chess_piece_value(chess_board[to]) + (promotion != 0 ? 800 : 0) +
           (chess_piece_kind(chess_board[from]) == kChessPawn ? 12 : 0) + centre;
}

}  // namespace

// Every move of the seat's pieces in square order (a pawn reaching its last
// rank always as a queen); the first of the best scores is taken.
int32_t practice_chess_bot_choice(int32_t seat, int32_t *from_out, int32_t *arg_out) {
    using namespace board_games;
    int32_t best_score = kChessNoScore;
    int32_t best_from = -1;
    int32_t best_arg = -1;
    for (int32_t from = 0; from < kChessSquares; ++from) {
        if (chess_piece_colour(chess_board[from]) != seat) continue;
        for (int32_t to = 0; to < kChessSquares; ++to) {
            int32_t promotion = chess_is_promotion_move(from, to) != 0 ? kChessQueenPromotion : 0;
            if (chess_is_pseudo_legal_move(from, to, promotion, seat) == 0) continue;
            if (chess_move_keeps_king_safe(from, to, promotion, seat) == 0) continue;
            int32_t score = chess_move_score(from, to, promotion);
            if (score <= best_score) continue;
            best_score = score;
            best_from = from;
            best_arg = to + kChessPromotionStride * promotion;
        }
    }
    if (best_from < 0) return 0;
    *from_out = best_from;
    *arg_out = best_arg;
    return 1;
}

void practice_chess_bot_move(int32_t seat) {
    int32_t from = -1;
    int32_t arg = -1;
    if (practice_chess_bot_choice(seat, &from, &arg) != 0) session_seat_chess_move(seat, from, arg);
}

namespace {

constexpr int32_t kNavalHitNeighbour = 10;

bool naval_seat_hit(int32_t seat, int32_t row, int32_t column) {
    return naval_hits[seat * board_games::kNavalCells + row * board_games::kNavalSide + column] != 0;
}

// 1 on the checkerboard's cells with an even row + column, plus 10 for each
// orthogonal neighbour the seat has hit.
int32_t naval_cell_score(int32_t seat, int32_t cell) {
    int32_t row = cell / board_games::kNavalSide, column = cell % board_games::kNavalSide;
    int32_t score = (row + column) % 2 == 0 ? 1 : 0;
    if (column >= 1 && naval_seat_hit(seat, row, column - 1)) score += kNavalHitNeighbour;
    if (column <= board_games::kNavalSide - 2 && naval_seat_hit(seat, row, column + 1)) score += kNavalHitNeighbour;
    if (row >= 1 && naval_seat_hit(seat, row - 1, column)) score += kNavalHitNeighbour;
    if (row <= board_games::kNavalSide - 2 && naval_seat_hit(seat, row + 1, column)) score += kNavalHitNeighbour;
    return score;
}

}  // namespace

// Hunts on the checkerboard from the top-left until it hits, then shoots
// beside its hits, the cell with the most hit neighbours first; the lowest
// cell wins a tie. It knows only its own shots and hits, so it goes on
// shooting beside a ship it has already sunk.
int32_t practice_naval_bot_target(int32_t seat) {
    if (seat < 0 || seat > 1) return -1;
    int32_t best = -1;
    int32_t target = -1;
    for (int32_t cell = 0; cell < board_games::kNavalCells; ++cell) {
        if (naval_shots[seat * board_games::kNavalCells + cell] != 0) continue;
        int32_t score = naval_cell_score(seat, cell);
        if (score <= best) continue;
        best = score;
        target = cell;
    }
    return target;
}

}  // namespace shell
