// How a chess game stands after the start and every move: check, checkmate
// and stalemate, and the automatic draws (fifty moves, insufficient
// material, threefold repetition), with the repetition history they need.
// The tests are plain scans over the board with no move list kept between
// calls.
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

enum Phase : int32_t { kPlaying = 1, kWon = 2, kDrawn = 3 };

enum DrawReason : int32_t {
    kNoDraw = 0,
    kRepetition = 1,
    kFiftyMoves = 2,
    kInsufficientMaterial = 3,
    kStalemate = 4,
};

constexpr int32_t kFiftyMovePlies = 100;
constexpr int32_t kRepetitionsToDraw = 3;
constexpr int32_t kLastPromotion = 4;  // a queen

bool history_index_ok(int32_t n) {
    return n >= 0 && n < kChessHistoryCapacity;
}

// A pawn of the side to move on `square` that may legally take on `ep`.
bool can_take_en_passant(int32_t square, int32_t ep, int32_t side) {
    if (chess_board[square] != chess_piece_code(kChessPawn, side)) return false;
    return chess_is_pseudo_legal_move(square, ep, 0, side) != 0 &&
           chess_move_keeps_king_safe(square, ep, 0, side) != 0;
}

// Position n against the current one, given the current effective
// en-passant square.
bool repeats(int32_t n, int32_t effective_ep) {
    if (n < 0 || n >= chess_history_count || !history_index_ok(n)) return false;
    if (chess_history_side[n] != chess_current_seat || chess_history_castling[n] != chess_castling_rights ||
        chess_history_ep[n] != effective_ep) {
        return false;
    }
    const int32_t *stored = chess_history_board + n * kChessSquares;
    for (int32_t square = 0; square < kChessSquares; ++square) {
        if (stored[square] != chess_board[square]) return false;
    }
    return true;
}

int32_t count_repetitions(void) {
    int32_t effective_ep = chess_effective_en_passant();
    int32_t count = 0;
    for (int32_t n = 0; n < chess_history_count && n < kChessHistoryCapacity; ++n) {
        if (repeats(n, effective_ep)) count += 1;
    }
    return count;
}

void draw(int32_t reason) {
    chess_phase = kDrawn;
    chess_winner_seat = -1;
    chess_draw_reason = reason;
}

}  // namespace

int32_t chess_effective_en_passant(void) {
    int32_t ep = chess_en_passant_square;
    if (ep < 0 || ep >= kChessSquares) return -1;
    int32_t side = chess_current_seat;
    int32_t capture_rank = chess_square_rank(ep) + (side == 1 ? 1 : -1);
    if (capture_rank < 0 || capture_rank > 7) return -1;
    int32_t file = chess_square_file(ep);
    if (file > 0 && can_take_en_passant(capture_rank * 8 + file - 1, ep, side)) return ep;
    if (file < 7 && can_take_en_passant(capture_rank * 8 + file + 1, ep, side)) return ep;
    return -1;
}

void chess_record_position(void) {
    int32_t n = chess_history_count;
    if (!history_index_ok(n)) return;
    int32_t *stored = chess_history_board + n * kChessSquares;
    for (int32_t square = 0; square < kChessSquares; ++square) stored[square] = chess_board[square];
    chess_history_side[n] = chess_current_seat;
    chess_history_castling[n] = chess_castling_rights;
    chess_history_ep[n] = chess_effective_en_passant();
    chess_history_count = n + 1;
}

int32_t chess_position_repeats(int32_t n) {
    return repeats(n, chess_effective_en_passant()) ? 1 : 0;
}

// The scan of (from, to, promotion) in order. A promotion value other than 0
// is only ever legal for a pawn reaching its last rank, and 0 never is for
// that move, so each pair tries only the values that can pass.
int32_t chess_side_has_legal_move(int32_t side) {
    if (side < 0 || side > 1) return 0;
    for (int32_t from = 0; from < kChessSquares; ++from) {
        if (chess_piece_colour(chess_board[from]) != side) continue;
        for (int32_t to = 0; to < kChessSquares; ++to) {
            bool promotes = chess_is_promotion_move(from, to) != 0;
            int32_t last = promotes ? kLastPromotion : 0;
            for (int32_t promotion = promotes ? 1 : 0; promotion <= last; ++promotion) {
                if (chess_is_pseudo_legal_move(from, to, promotion, side) != 0 &&
                    chess_move_keeps_king_safe(from, to, promotion, side) != 0) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

int32_t chess_insufficient_material(void) {
    int32_t knights = 0;
    int32_t bishops = 0;
    int32_t bishops_by_colour[2] = {0, 0};
    int32_t first_bishop_shade = -1;
    for (int32_t square = 0; square < kChessSquares; ++square) {
        int32_t code = chess_board[square];
        int32_t kind = chess_piece_kind(code);
        if (kind == kChessPawn || kind == kChessRook || kind == kChessQueen) return 0;
        if (kind == kChessKnight) knights += 1;
        if (kind != kChessBishop) continue;
        int32_t shade = (chess_square_rank(square) + chess_square_file(square)) % 2;
        if (first_bishop_shade < 0) first_bishop_shade = shade;
        if (shade != first_bishop_shade) return 0;  // bishops on both colours of square can mate
        bishops += 1;
        bishops_by_colour[chess_piece_colour(code)] += 1;
    }
    if (bishops == 0) return knights <= 1 ? 1 : 0;
    if (knights > 0) return 0;
    if (bishops == 1) return 1;
    return bishops == 2 && bishops_by_colour[0] == 1 && bishops_by_colour[1] == 1 ? 1 : 0;
}

void chess_update_status(void) {
    chess_in_check = 0;
    if (chess_phase != kPlaying) return;
    int32_t side = chess_current_seat;
    chess_repetition_count = count_repetitions();
    chess_in_check = chess_king_in_check(side);
    if (chess_side_has_legal_move(side) != 0) {
        if (chess_halfmove_clock >= kFiftyMovePlies) {
            draw(kFiftyMoves);
        } else if (chess_insufficient_material() != 0) {
            draw(kInsufficientMaterial);
        } else if (chess_repetition_count >= kRepetitionsToDraw) {
            draw(kRepetition);
        }
        return;
    }
    if (chess_in_check != 0) {
        chess_phase = kWon;
        chess_winner_seat = 1 - side;
        chess_draw_reason = kNoDraw;
    } else {
        draw(kStalemate);
    }
}

}  // namespace board_games
