// Chess's legality tests: how each piece moves, castling, en passant and
// promotion (the pseudo-legal test), which squares a side attacks, and
// whether a move leaves the mover's own king safe. Every test reads the
// board as it stands; the king test tries the move on it and puts it back.
#include "guest/games/board/chess.h"
#include "guest/games/board/chess_moves.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

// A move is judged in two steps that share the global board. The pseudo-legal test reads the
// squares, picks a rule by the piece's kind and leaves the board alone; the king test then plays
// the move in place, looks for an attack on the mover's king and restores the squares. Attack
// queries work backwards, looking out from the target square for a piece that could reach it. The
// king test does not check movement, so it must come second, and its single backup board means
// that trials cannot nest.
constexpr int32_t kPromotionQueen = 4;

bool on_board(int32_t square) {
    return square >= 0 && square < kChessSquares;
}

bool on_board(int32_t file, int32_t rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

int32_t piece_at(int32_t file, int32_t rank) {
    // File and rank are checked apart because a combined index would wrap: file 8 on rank 0 would
    // read square 8, which is a2. Off the board counts as empty, so attack probes near an edge
    // simply find nothing.
    return on_board(file, rank) ? chess_board[rank * 8 + file] : 0;
}

int32_t abs_i32(int32_t value) {
    return value < 0 ? -value : value;
}

int32_t sign(int32_t value) {
    return (value > 0) - (value < 0);
}

// The walk from `from` towards `to` in single steps reaches `to` before it
// leaves the board or meets a piece (the piece on `to` itself is fine).
bool path_clear(int32_t from, int32_t to, int32_t df, int32_t dr) {
    // Only the signs of the distances are kept, so the caller must already know that the squares
    // share a line. From 0 to 18 both distances are 2, the step is (1, 1), and the walk tests
    // square 9 before reaching 18.
    int32_t step_file = sign(df);
    int32_t step_rank = sign(dr);
    int32_t file = chess_square_file(from);
    int32_t rank = chess_square_rank(from);
    for (int32_t step = 0; step < 8; ++step) {
        file += step_file;
        rank += step_rank;
        if (!on_board(file, rank)) return false;
        int32_t square = rank * 8 + file;
        if (square == to) return true;
        if (chess_board[square] != 0) return false;
    }
    return false;
}

bool pawn_move_ok(int32_t from, int32_t to, int32_t promotion, int32_t side, int32_t df, int32_t dr) {
    int32_t forward = side == 0 ? 1 : -1;
    int32_t start_rank = side == 0 ? 1 : 6;
    int32_t last_rank = side == 0 ? 7 : 0;
    int32_t target = chess_board[to];
    bool moves = false;
    if (abs_i32(df) == 1 && dr == forward) {
        // En passant lands on an empty square, with the captured pawn one rank short of it. For
        // white going from 36 to 43, `behind` is 35, which must hold a black pawn.
        int32_t behind = to - 8 * forward;
        moves = target != 0 || (to == chess_en_passant_square && on_board(behind) &&
                                chess_board[behind] == chess_piece_code(kChessPawn, 1 - side));
    } else if (df == 0 && dr == forward) {
        moves = target == 0;
    } else if (df == 0 && dr == 2 * forward && chess_square_rank(from) == start_rank) {
        // Both squares ahead must be empty: a white pawn going from 12 to 28 also needs 20 clear.
        moves = target == 0 && chess_board[from + 8 * forward] == 0;
    }
    if (!moves) return false;
    // A pawn reaching its last rank must name a piece, and any other pawn move must carry 0, so a
    // bare move to the last rank is refused.
    if (chess_square_rank(to) == last_rank) return promotion >= 1 && promotion <= kPromotionQueen;
    return promotion == 0;
}

// Castling: the king two files along its rank, with the right, the rook on
// its corner, the squares between them empty, and the king neither in check
// nor crossing or landing on an attacked square.
bool castling_ok(int32_t from, int32_t to, int32_t side, int32_t df) {
    bool king_side = df > 0;
    // Each right is one bit: 1 and 2 for white's king and queen side, 4 and 8 for black's. The
    // corner is fixed by side while the other squares are counted from `from`, so a held right
    // must mean the king is still on its starting square.
    int32_t right = side == 0 ? (king_side ? 1 : 2) : (king_side ? 4 : 8);
    if ((chess_castling_rights & right) == 0) return false;
    int32_t corner = side == 0 ? (king_side ? 7 : 0) : (king_side ? 63 : 56);
    if (chess_board[corner] != chess_piece_code(kChessRook, side)) return false;
    // The queen side has a third square, beside the rook, that must be empty but may be attacked.
    // White going from 4 to 2 needs 3, 2 and 1 empty, yet only 3 and 2 are tested for attack
    // below.
    int32_t between = king_side ? 2 : 3;
    int32_t step = king_side ? 1 : -1;
    for (int32_t i = 1; i <= between; ++i) {
        int32_t square = from + step * i;
        if (!on_board(square) || chess_board[square] != 0) return false;
    }
    if (chess_king_in_check(side) != 0) return false;
    int32_t other = 1 - side;
    return chess_square_attacked(from + df / 2, other) == 0 && chess_square_attacked(to, other) == 0;
}

bool attacked_by_slider(int32_t file, int32_t rank, int32_t step_file, int32_t step_rank, int32_t side) {
    bool diagonal = step_file != 0 && step_rank != 0;
    int32_t straight_kind = diagonal ? kChessBishop : kChessRook;
    // The first piece met along the ray decides the answer, since it blocks everything behind it.
    for (int32_t f = file + step_file, r = rank + step_rank; on_board(f, r); f += step_file, r += step_rank) {
        int32_t code = chess_board[r * 8 + f];
        if (code == 0) continue;
        return code == chess_piece_code(kChessQueen, side) || code == chess_piece_code(straight_kind, side);
    }
    return false;
}

constexpr int32_t kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int32_t kKingSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

}  // namespace

void chess_copy_board(const int32_t (&from)[64], int32_t (&to)[64]) {
    for (int32_t square = 0; square < kChessSquares; ++square) to[square] = from[square];
}

// Moves the pieces without testing legality. Castling rights and the en-passant square are left as
// they were, so a caller that keeps the move must update them itself.
void chess_make_move_on_board(int32_t from, int32_t to, int32_t promotion) {
    if (!on_board(from) || !on_board(to)) return;
    int32_t code = chess_board[from];
    int32_t kind = chess_piece_kind(code);
    int32_t colour = chess_piece_colour(code);
    chess_board[from] = 0;
    if (kind == kChessPawn && to == chess_en_passant_square && chess_board[to] == 0) {
        int32_t behind = colour == 0 ? to - 8 : to + 8;
        if (on_board(behind)) chess_board[behind] = 0;
    }
    int32_t files = chess_square_file(to) - chess_square_file(from);
    // A king moving two files can only be castling, so the rook moves too: 7 to 5 or 0 to 3 for
    // white, 63 to 61 or 56 to 59 for black.
    if (kind == kChessKing && (files == 2 || files == -2)) {
        int32_t rank_start = colour == 0 ? 0 : 56;
        int32_t rook_from = files < 0 ? rank_start : rank_start + 7;
        int32_t rook_to = files < 0 ? rank_start + 3 : rank_start + 5;
        chess_board[rook_to] = chess_board[rook_from];
        chess_board[rook_from] = 0;
    }
    // Promotion values sit one below the piece kinds: 4 becomes kind 5, a queen, coded 11 for
    // black.
    if (kind == kChessPawn && promotion >= 1 && promotion <= kPromotionQueen) code = chess_piece_code(promotion + 1, colour);
    chess_board[to] = code;
}

int32_t chess_is_pseudo_legal_move(int32_t from, int32_t to, int32_t promotion, int32_t side) {
    if (side < 0 || side > 1 || !on_board(from) || !on_board(to) || from == to) return 0;
    int32_t code = chess_board[from];
    int32_t target = chess_board[to];
    // An empty origin has colour -1, which matches neither side, so it is refused here as well.
    if (chess_piece_colour(code) != side || chess_piece_colour(target) == side) return 0;
    if (chess_piece_kind(target) == kChessKing) return 0;
    int32_t df = chess_square_file(to) - chess_square_file(from);
    int32_t dr = chess_square_rank(to) - chess_square_rank(from);
    int32_t kind = chess_piece_kind(code);
    if (kind == kChessPawn) return pawn_move_ok(from, to, promotion, side, df, dr) ? 1 : 0;
    if (promotion != 0) return 0;
    int32_t files = abs_i32(df);
    int32_t ranks = abs_i32(dr);
    switch (kind) {
        case kChessKnight: return (files == 1 && ranks == 2) || (files == 2 && ranks == 1) ? 1 : 0;
        case kChessBishop: return files == ranks && path_clear(from, to, df, dr) ? 1 : 0;
        case kChessRook: return (df == 0 || dr == 0) && path_clear(from, to, df, dr) ? 1 : 0;
        case kChessQueen: return (files == ranks || df == 0 || dr == 0) && path_clear(from, to, df, dr) ? 1 : 0;
        case kChessKing:
            if (files <= 1 && ranks <= 1) return 1;
            return dr == 0 && files == 2 && castling_ok(from, to, side, df) ? 1 : 0;
        default: return 0;
    }
}

int32_t chess_square_attacked(int32_t square, int32_t side) {
    if (!on_board(square) || side < 0 || side > 1) return 0;
    int32_t file = chess_square_file(square);
    int32_t rank = chess_square_rank(square);
    // Pawns capture forwards, so the attacker stands one rank back from its target. Square 28 is
    // attacked by white pawns on 19 and 21.
    int32_t pawn_rank = side == 0 ? rank - 1 : rank + 1;
    int32_t pawn = chess_piece_code(kChessPawn, side);
    if (piece_at(file - 1, pawn_rank) == pawn || piece_at(file + 1, pawn_rank) == pawn) return 1;
    int32_t knight = chess_piece_code(kChessKnight, side);
    int32_t king = chess_piece_code(kChessKing, side);
    for (int32_t i = 0; i < 8; ++i) {
        if (piece_at(file + kKnightSteps[i][0], rank + kKnightSteps[i][1]) == knight) return 1;
        if (piece_at(file + kKingSteps[i][0], rank + kKingSteps[i][1]) == king) return 1;
    }
    // The king's eight steps are also the eight directions of rook, bishop and queen.
    for (const auto &step : kKingSteps) {
        if (attacked_by_slider(file, rank, step[0], step[1], side)) return 1;
    }
    return 0;
}

int32_t chess_king_in_check(int32_t side) {
    int32_t king = chess_piece_code(kChessKing, side);
    if (king == 0) return 0;
    for (int32_t square = 0; square < kChessSquares; ++square) {
        if (chess_board[square] == king) return chess_square_attacked(square, 1 - side);
    }
    // A board without this king counts as not in check.
    return 0;
}

int32_t chess_move_keeps_king_safe(int32_t from, int32_t to, int32_t promotion, int32_t side) {
    if (side < 0 || side > 1 || !on_board(from) || !on_board(to)) return 0;
    chess_copy_board(chess_board, chess_backup_board);
    chess_backup_castling_rights = chess_castling_rights;
    chess_make_move_on_board(from, to, promotion);
    int32_t in_check = chess_king_in_check(side);
    // The squares are all that the trial changed, so copying them back undoes it fully, including
    // a pawn taken en passant or a castled rook.
    chess_copy_board(chess_backup_board, chess_board);
    return in_check == 0 ? 1 : 0;
}

}  // namespace board_games
