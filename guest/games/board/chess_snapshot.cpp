// What each seat is sent of chess: 25 words, the same for both seats since
// chess hides nothing, and their hash. The board travels packed seven
// squares to a word in base 13 (one digit per square's piece code), with
// square 63 alone in the last word. The hash chains with 43 and wraps at 32
// bits (unsigned, so the wrap is defined); the viewer does not enter it.
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kLayoutVersion = 1;
constexpr int32_t kFirstBoardWord = 15;
constexpr int32_t kSquaresPerWord = 7;
constexpr int32_t kPackedWords = 9;  // squares 0..62; square 63 goes alone
constexpr uint32_t kCodeBase = 13;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

void clear_words(void) {
    for (int32_t &word : chess_snapshot_words) word = 0;
    chess_snapshot_word_count = 0;
}

int32_t packed_squares(int32_t first) {
    uint32_t word = 0;
    uint32_t place = 1;
    for (int32_t i = 0; i < kSquaresPerWord; ++i) {
        word += u(chess_board[first + i]) * place;
        place *= kCodeBase;
    }
    return static_cast<int32_t>(word);
}

}  // namespace

int32_t chess_build_snapshot(int32_t viewer) {
    clear_words();
    if (viewer < 0 || viewer > 1) return 0;
    int32_t *w = chess_snapshot_words;
    w[0] = kLayoutVersion;
    w[1] = chess_phase;
    w[2] = chess_current_seat;
    w[3] = chess_winner_seat;
    w[4] = chess_ply_count;
    w[5] = chess_halfmove_clock;
    w[6] = chess_fullmove_number;
    w[7] = chess_castling_rights;
    w[8] = chess_en_passant_square;
    w[9] = chess_last_from;
    w[10] = chess_last_to;
    w[11] = chess_last_promotion;
    w[12] = chess_draw_reason;
    w[13] = chess_in_check;
    w[14] = chess_repetition_count;
    for (int32_t k = 0; k < kPackedWords; ++k) w[kFirstBoardWord + k] = packed_squares(kSquaresPerWord * k);
    w[kFirstBoardWord + kPackedWords] = chess_board[kChessSquares - 1];
    chess_snapshot_word_count = kChessSnapshotWords;
    return kChessSnapshotWords;
}

int32_t chess_snapshot_hash(int32_t viewer, int32_t revision) {
    int32_t count = chess_build_snapshot(viewer);
    if (count == 0) return 0;
    uint32_t h = u(revision) * 29u + 23u;
    for (int32_t i = 0; i < count; ++i) h = h * 43u + u(chess_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace board_games
