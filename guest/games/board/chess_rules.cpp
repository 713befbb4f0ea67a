// Chess's rules: piece values, start and reset, and the move
// command with its checks, castling rights, en passant, the clocks and the
// repetition history's reset. The legality tests live in chess_moves.cpp and
// what a move leaves behind (check, mate, draws) in chess_status.cpp.
#include "guest/games/board/chess.h"
#include "guest/games/board/chess_moves.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

enum Phase : int32_t { kNotStarted = 0, kPlaying = 1, kWon = 2, kDrawn = 3 };

// Codes chess_apply_move answers with. Zero means the move was made, the opposite sense of
// chess_start, which returns 1 on success.
enum Result : int32_t {
    kAccepted = 0,
    kIllegal = 7,
    kNotYourTurn = 9,
    kOutOfRange = 11,
    kGameOver = 12,
};

// One bit per castling right, so the four together make kAllRights (1 + 2 + 4 + 8 = 15).
enum Right : int32_t { kWhiteKingSide = 1, kWhiteQueenSide = 2, kBlackKingSide = 4, kBlackQueenSide = 8 };

constexpr int32_t kBothSeatsMask = 3;
constexpr int32_t kSides = 2;
constexpr int32_t kAllRights = 15;
constexpr int32_t kArgLimit = 320;  // to + 64 * promotion, promotion 0..4
constexpr int32_t kPromotionStride = 64;

// Both back ranks, a-file to h-file.
constexpr int32_t kBackRankKinds[8] = {kChessRook,  kChessKnight, kChessBishop, kChessQueen,
                                       kChessKing, kChessBishop, kChessKnight, kChessRook};

// The rights a rook standing on (or taken from) a corner square carries.
int32_t corner_right(int32_t square) {
    switch (square) {
        case 0: return kWhiteQueenSide;
        case 7: return kWhiteKingSide;
        case 56: return kBlackQueenSide;
        case 63: return kBlackKingSide;
        // No bits, so masking with its complement leaves the rights as they were.
        default: return 0;
    }
}

// Bits are only ever cleared here, so a right once lost stays lost even if the king or rook
// returns to its square.
int32_t rights_after(int32_t rights, int32_t from, int32_t to, int32_t moved_code, int32_t captured_code) {
    int32_t moved_kind = chess_piece_kind(moved_code);
    if (moved_kind == kChessKing) {
        rights &= chess_piece_colour(moved_code) == 0 ? ~(kWhiteKingSide | kWhiteQueenSide)
                                                       : ~(kBlackKingSide | kBlackQueenSide);
    }
    if (moved_kind == kChessRook) rights &= ~corner_right(from);
    // A rook taken on its home corner loses its side that right, even though it never moved. The
    // colour must match the corner: a black rook captured on square 0 leaves White's rights alone.
    if (chess_piece_kind(captured_code) == kChessRook) {
        bool white_corner = to == 0 || to == 7;
        bool black_corner = to == 56 || to == 63;
        int32_t colour = chess_piece_colour(captured_code);
        if ((colour == 0 && white_corner) || (colour == 1 && black_corner)) rights &= ~corner_right(to);
    }
    return rights;
}

void clear_history(void) {
    chess_history_count = 0;
}

}  // namespace

int32_t chess_piece_value(int32_t code) {
    switch (chess_piece_kind(code)) {
        case kChessPawn: return 1;
        case kChessKnight: return 3;
        case kChessBishop: return 3;
        case kChessRook: return 5;
        case kChessQueen: return 9;
        default: return 0;
    }
}

// Leaves an empty board in the not-started phase, where chess_apply_move refuses every move as
// kIllegal until chess_start succeeds.
void chess_reset(void) {
    chess_phase = kNotStarted;
    chess_current_seat = 0;
    chess_winner_seat = -1;
    chess_halfmove_clock = 0;
    chess_fullmove_number = 1;
    chess_ply_count = 0;
    chess_castling_rights = 0;
    chess_backup_castling_rights = 0;
    chess_en_passant_square = -1;
    chess_last_from = -1;
    chess_last_to = -1;
    chess_last_promotion = 0;
    chess_draw_reason = 0;
    chess_in_check = 0;
    chess_repetition_count = 0;
    chess_history_count = 0;
    for (int32_t &word : chess_snapshot_words) word = 0;
    chess_snapshot_word_count = 0;
    for (int32_t &square : chess_board) square = 0;
    for (int32_t &square : chess_backup_board) square = 0;
}

int32_t chess_start(int32_t active_mask, int32_t seat_count) {
    // Both seats must be active; otherwise the current game is left untouched.
    if (active_mask != kBothSeatsMask || seat_count != kSides) return 0;
    // Must come before the setup: the loop below fills only squares 0..15 and 48..63 and relies on
    // the reset to empty the middle.
    chess_reset();
    chess_phase = kPlaying;
    chess_castling_rights = kAllRights;
    for (int32_t file = 0; file < 8; ++file) {
        chess_board[file] = chess_piece_code(kBackRankKinds[file], 0);
        chess_board[8 + file] = chess_piece_code(kChessPawn, 0);
        chess_board[48 + file] = chess_piece_code(kChessPawn, 1);
        chess_board[56 + file] = chess_piece_code(kBackRankKinds[file], 1);
    }
    // The starting position counts as the first entry of the repetition history.
    chess_record_position();
    chess_update_status();
    return 1;
}

// Checks run from game state to turn, range and legality, and the first failure decides the code.
// The target and promotion share arg: 316 unpacks to square 60 (316 % 64) and promotion 4 (316 /
// 64).
int32_t chess_apply_move(int32_t seat, int32_t from, int32_t arg) {
    if (chess_phase == kWon || chess_phase == kDrawn) return kGameOver;
    if (chess_phase != kPlaying) return kIllegal;
    if (seat != chess_current_seat) return kNotYourTurn;
    if (from < 0 || from >= kChessSquares || arg < 0 || arg >= kArgLimit) return kOutOfRange;
    int32_t to = arg % kPromotionStride;
    int32_t promotion = arg / kPromotionStride;
    if (chess_is_pseudo_legal_move(from, to, promotion, seat) == 0) return kIllegal;
    if (chess_move_keeps_king_safe(from, to, promotion, seat) == 0) return kIllegal;

    int32_t rights_before = chess_castling_rights;
    // The move overwrites both squares, so the copy is what still tells which piece moved and what
    // it took.
    chess_copy_board(chess_board, chess_backup_board);
    // Needs the en-passant square left by the previous move, so that field is updated only
    // afterwards.
    chess_make_move_on_board(from, to, promotion);
    // Read from the copy, a promoting pawn still counts as a pawn.
    int32_t moved_code = chess_backup_board[from];
    int32_t captured_code = chess_backup_board[to];  // 0 for an en-passant capture
    bool pawn_move = chess_piece_kind(moved_code) == kChessPawn;
    bool capture = captured_code != 0;

    chess_castling_rights = rights_after(rights_before, from, to, moved_code, captured_code);
    int32_t ranks = chess_square_rank(to) - chess_square_rank(from);
    // The square jumped over: a pawn going from 12 to 28 leaves 20. Any other move clears it.
    chess_en_passant_square = pawn_move && (ranks == 2 || ranks == -2) ? (from + to) / 2 : -1;
    chess_halfmove_clock = capture || pawn_move ? 0 : chess_halfmove_clock + 1;
    chess_last_from = from;
    chess_last_to = to;
    chess_last_promotion = promotion;
    chess_ply_count += 1;
    if (seat == 1) chess_fullmove_number += 1;
    chess_current_seat = 1 - seat;
    // Positions before a capture, a pawn move or a lost right cannot occur again. Clearing has to
    // precede the recording, or the new position would be dropped too.
    if (capture || pawn_move || chess_castling_rights != rights_before) clear_history();
    chess_record_position();
    // Runs last, when board, seat to move, rights and clocks all describe the new position.
    chess_update_status();
    return kAccepted;
}

// Tests only for a pawn and its last rank, not whether the pawn can reach the square.
int32_t chess_is_promotion_move(int32_t from, int32_t to) {
    if (from < 0 || from >= kChessSquares || to < 0 || to >= kChessSquares) return 0;
    int32_t code = chess_board[from];
    if (chess_piece_kind(code) != kChessPawn) return 0;
    int32_t last_rank = chess_piece_colour(code) == 0 ? 7 : 0;
    return chess_square_rank(to) == last_rank ? 1 : 0;
}

}  // namespace board_games
