// Checkers' rules: the board geometry, start and reset, the move command
// with its checks, capture, crowning, the draw counter, multi-jump
// continuation and the end test, and the legality queries the game and the
// practice bot share.
#include "guest/core/checked_index.h"
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

// The numbers matter outside this file: pack_post gives the phase four values, and the
// presentation treats 2 and above as an ended game.
enum Phase : int32_t { kNotStarted = 0, kPlaying = 1, kWon = 2, kDrawn = 3 };

enum Result : int32_t {
    kAccepted = 0,
    kIllegal = 7,
    kNotYourTurn = 9,
    kBadSquare = 11,
    kGameOver = 12,
};

// The renderer uses code - 1 as the atlas cell and captures are packed as code * 32, so
// renumbering the pieces breaks both.
enum Piece : int32_t { kEmpty = 0, kManSide0 = 1, kKingSide0 = 2, kManSide1 = 3, kKingSide1 = 4 };

constexpr int32_t kBothSeatsMask = 3;
constexpr int32_t kSides = 2;
constexpr int32_t kMenPerSide = 12;
// Counted in single moves of either side, so 80 is forty each without a capture or a crowning.
constexpr int32_t kDrawLimit = 80;
// Each stride is the product of the ranges below it: forced piece + 1 takes 33 values, the seat 2
// (33 * 2 = 66) and the phase 4 (66 * 4 = 264). checkers_present.cpp unpacks with the same
// numbers, so they must change together.
constexpr int32_t kPostSeatStride = 33;
constexpr int32_t kPostPhaseStride = 66;
constexpr int32_t kPostWinnerStride = 264;
constexpr int32_t kCapturedStride = 32;

bool square_in_range(int32_t square) {
    return square >= 0 && square < kCheckersSquares;
}

// A square off the board reads as empty, so callers may pass -1, such as a failed result of
// checkers_square_at.
int32_t piece_at(int32_t square) {
    return square_in_range(square) ? guest::checked_get(checkers_board, square) : kEmpty;
}

bool is_king(int32_t code) {
    return code == kKingSide0 || code == kKingSide1;
}

// Side 0's men move up the board, side 1's down.
int32_t row_step(int32_t side) {
    return side == 0 ? -1 : 1;
}

int32_t abs_i32(int32_t value) {
    return value < 0 ? -value : value;
}

// The checks a step and a jump share: both squares on the board, the side's
// piece on the from square, the to square empty, and a diagonal move of
// `distance` rows that goes forward unless the piece is a king.
bool diagonal_move_ok(int32_t from, int32_t to, int32_t side, int32_t distance) {
    // The range check comes first because the row and column functions do not check their square.
    if (!square_in_range(from) || !square_in_range(to)) return false;
    int32_t piece = piece_at(from);
    // An empty square has side -1, so without the side < 0 test a caller passing side -1 would
    // match it as its own piece.
    if (checkers_piece_side(piece) != side || side < 0 || piece_at(to) != kEmpty) return false;
    int32_t rows = checkers_square_row(to) - checkers_square_row(from);
    int32_t columns = checkers_square_column(to) - checkers_square_column(from);
    if (abs_i32(rows) != distance || abs_i32(columns) != distance) return false;
    // For a man of side 0 jumping, rows must be exactly 2 * -1 = -2; a king may go either way.
    return is_king(piece) || rows == distance * row_step(side);
}

// The square a jump from `from` to `to` passes over.
int32_t jumped_square(int32_t from, int32_t to) {
    // Both differences are 2 for a jump, so the halves are exact. From 21 (row 5, column 2) to 14
    // (row 3, column 4) the middle is row 4, column 3, which is square 17.
    int32_t row = (checkers_square_row(from) + checkers_square_row(to)) / 2;
    int32_t column = (checkers_square_column(from) + checkers_square_column(to)) / 2;
    return checkers_square_at(row, column);
}

// Only a man on its far row changes: squares 0..3 for side 0, 28..31 for side 1. Kings come back
// as they are, so the caller can detect a crowning by comparing codes.
int32_t crowned(int32_t piece, int32_t square) {
    int32_t row = checkers_square_row(square);
    if (piece == kManSide0 && row == 0) return kKingSide0;
    if (piece == kManSide1 && row == 7) return kKingSide1;
    return piece;
}

// With no forced piece, seat 1 to move, phase 1 and no winner, this is 0 + 33 + 66 + 0 = 99. The +
// 1 on the forced piece and the winner turns -1 into 0, so no part is negative.
int32_t pack_post(void) {
    return (checkers_forced_piece + 1) + kPostSeatStride * checkers_current_seat + kPostPhaseStride * checkers_phase +
           kPostWinnerStride * (checkers_winner_seat + 1);
}

// Changes nothing, and the first failing check decides the code: a wrong seat naming a bad square
// gets 9, not 11.
int32_t refusal(int32_t seat, int32_t from, int32_t to) {
    if (checkers_phase == kWon || checkers_phase == kDrawn) return kGameOver;
    if (checkers_phase != kPlaying) return kIllegal;
    if (seat != checkers_current_seat) return kNotYourTurn;
    if (!square_in_range(from) || !square_in_range(to)) return kBadSquare;
    if (checkers_forced_piece >= 0 && from != checkers_forced_piece) return kIllegal;
    if (checkers_piece_side(piece_at(from)) != seat) return kIllegal;
    // Capturing is compulsory. If any piece of the seat can jump, every plain step is refused,
    // including steps by pieces that have no jump themselves.
    bool legal = checkers_player_has_jump(seat) != 0 ? checkers_is_legal_jump(from, to, seat) != 0
                                                      : checkers_is_legal_step(from, to, seat) != 0;
    return legal ? kAccepted : kIllegal;
}

// The win is tested first: a move that leaves the opponent stuck wins even
// as the 80th quiet move, and even in the middle of a multi-jump.
void end_test(int32_t seat) {
    int32_t other = 1 - seat;
    // The opponent is tested on the board as it stands after the move, whichever seat is current
    // by then.
    if (guest::checked_get(checkers_piece_counts, other) == 0 || checkers_player_has_move(other) == 0) {
        checkers_phase = kWon;
        checkers_winner_seat = seat;
        checkers_forced_piece = -1;
    } else if (checkers_draw_halfmoves >= kDrawLimit) {
        checkers_phase = kDrawn;
        checkers_winner_seat = -1;
        checkers_forced_piece = -1;
    }
}

// Call this last: it reads the board, turn, phase and winner as the move left them. The raised
// sequence number is what lets the presentation tell this move from one it has already taken.
void record_event(int32_t from, int32_t to, int32_t captured, int32_t before) {
    checkers_event_sequence += 1;
    checkers_event_from = from;
    checkers_event_to = to;
    checkers_event_captured = captured;
    checkers_event_piece_before = before;
    checkers_event_piece_after = piece_at(to);
    checkers_event_post = pack_post();
}

}  // namespace

int32_t checkers_square_row(int32_t square) {
    return square / 4;
}

int32_t checkers_square_column(int32_t square) {
    int32_t row = square / 4;
    // Even rows start with a light square, hence the shift by one: square 17 (row 4) is column 3,
    // square 21 (row 5) is column 2.
    return 2 * (square % 4) + (row % 2 == 0 ? 1 : 0);
}

int32_t checkers_square_at(int32_t row, int32_t column) {
    if (row < 0 || row > 7 || column < 0 || column > 7 || (row + column) % 2 == 0) return -1;
    // The inverse of the row and column functions: row 5, column 2 gives 20 + 1 = 21, and row 4,
    // column 3 gives 16 + 1 = 17.
    return row % 2 == 1 ? row * 4 + column / 2 : row * 4 + (column - 1) / 2;
}

int32_t checkers_piece_side(int32_t code) {
    if (code == kManSide0 || code == kKingSide0) return 0;
    if (code == kManSide1 || code == kKingSide1) return 1;
    return -1;
}

void checkers_reset(void) {
    // The event sequence restarts at 0 below, so the higher identity is what makes the next game's
    // events count as newer in the presentation.
    checkers_reset_identity += 1;
    checkers_phase = kNotStarted;
    checkers_current_seat = 0;
    checkers_winner_seat = -1;
    checkers_forced_piece = -1;
    checkers_draw_halfmoves = 0;
    for (int32_t &count : checkers_piece_counts) count = 0;
    checkers_event_sequence = 0;
    checkers_event_from = -1;
    checkers_event_to = -1;
    checkers_event_captured = -1;
    checkers_event_piece_before = 0;
    checkers_event_piece_after = 0;
    checkers_event_post = 0;
    for (int32_t &square : checkers_board) square = kEmpty;
    for (int32_t &word : checkers_snapshot_words) word = 0;
    checkers_snapshot_word_count = 0;
}

int32_t checkers_start(int32_t active_mask, int32_t seat_count) {
    // Refused before the reset, so a bad start leaves a running game untouched. Mask 3 is the bits
    // of seats 0 and 1.
    if (active_mask != kBothSeatsMask || seat_count != kSides) return 0;
    // The reset must come first, as it clears the phase, counts and board that are filled in next.
    checkers_reset();
    checkers_phase = kPlaying;
    for (int32_t &count : checkers_piece_counts) count = kMenPerSide;
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        int32_t row = checkers_square_row(square);
        // Rows 0..2 are squares 0..11 and rows 5..7 are squares 20..31, which leaves 12..19 empty.
        checkers_board[square] = row <= 2 ? kManSide1 : row >= 5 ? kManSide0 : kEmpty;
    }
    return 1;
}

int32_t checkers_apply_move(int32_t seat, int32_t from, int32_t to) {
    // Every check is made before the first write. The direct board indexing below relies on it,
    // since an accepted move has both squares in 0..31.
    int32_t refused = refusal(seat, from, to);
    if (refused != kAccepted) return refused;

    int32_t before = piece_at(from);
    // Accepted moves span one or two rows, so two rows means a jump.
    bool jump = abs_i32(checkers_square_row(to) - checkers_square_row(from)) == 2;
    checkers_board[from] = kEmpty;
    checkers_board[to] = before;

    int32_t captured = -1;
    if (jump) {
        int32_t middle = jumped_square(from, to);
        // The taken piece is read before its square is cleared. The legality check found an
        // opposing piece there, so its side is a valid index into the counts.
        int32_t taken = piece_at(middle);
        int32_t taken_side = checkers_piece_side(taken);
        guest::checked_set(checkers_board, middle, static_cast<int32_t>(kEmpty));
        guest::checked_set(checkers_piece_counts, taken_side, guest::checked_get(checkers_piece_counts, taken_side) - 1);
        // A man of side 1 (code 3) taken on square 17 gives 17 + 32 * 3 = 113.
        captured = middle + kCapturedStride * taken;
    }

    int32_t after = crowned(before, to);
    bool crowning = after != before;
    checkers_board[to] = after;
    checkers_draw_halfmoves = jump || crowning ? 0 : checkers_draw_halfmoves + 1;

    checkers_forced_piece = -1;
    // The board already lacks the taken piece, so it cannot be jumped twice. A crowning ends the
    // turn even if the new king could jump on.
    if (jump && !crowning && checkers_piece_has_jump(to, seat) != 0) {
        checkers_forced_piece = to;
    } else {
        checkers_current_seat = 1 - seat;
    }
    // The end test may change the phase, winner and forced piece, and the event packs all three,
    // so it has to run first.
    end_test(seat);
    record_event(from, to, captured, before);
    return kAccepted;
}

int32_t checkers_is_legal_step(int32_t from, int32_t to, int32_t side) {
    return diagonal_move_ok(from, to, side, 1) ? 1 : 0;
}

int32_t checkers_is_legal_jump(int32_t from, int32_t to, int32_t side) {
    if (!diagonal_move_ok(from, to, side, 2)) return 0;
    // The middle must hold an opposing piece; an empty one has side -1 and fails the first test.
    int32_t middle_side = checkers_piece_side(piece_at(jumped_square(from, to)));
    return middle_side >= 0 && middle_side != side ? 1 : 0;
}

int32_t checkers_piece_has_jump(int32_t square, int32_t side) {
    if (checkers_piece_side(piece_at(square)) != side) return 0;
    // Tries all 32 squares and leaves distance and direction to the legality check, so men and
    // kings need no separate cases.
    for (int32_t to = 0; to < kCheckersSquares; ++to) {
        if (checkers_is_legal_jump(square, to, side) != 0) return 1;
    }
    return 0;
}

int32_t checkers_player_has_jump(int32_t side) {
    for (int32_t from = 0; from < kCheckersSquares; ++from) {
        if (checkers_piece_has_jump(from, side) != 0) return 1;
    }
    return 0;
}

int32_t checkers_player_has_move(int32_t side) {
    if (checkers_player_has_jump(side) != 0) return 1;
    for (int32_t from = 0; from < kCheckersSquares; ++from) {
        // Passing over other squares only saves the inner loop, as the step check would reject
        // them too.
        if (checkers_piece_side(piece_at(from)) != side) continue;
        for (int32_t to = 0; to < kCheckersSquares; ++to) {
            if (checkers_is_legal_step(from, to, side) != 0) return 1;
        }
    }
    return 0;
}

}  // namespace board_games
