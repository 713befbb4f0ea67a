// What each seat is sent of checkers: 48 words, the same for both seats
// since checkers hides nothing, and their hash. The hash chains with 37 and
// wraps at 32 bits (unsigned, so the wrap is defined); the viewer is mixed
// in, so the two seats' hashes differ even over the same words.
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kLayoutVersion = 1;
constexpr int32_t kFirstSquareWord = 8;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

void clear_words(void) {
    for (int32_t &word : checkers_snapshot_words) word = 0;
    checkers_snapshot_word_count = 0;
}

}  // namespace

int32_t checkers_build_snapshot(int32_t viewer) {
    clear_words();
    if (viewer < 0 || viewer > 1) return 0;
    int32_t *w = checkers_snapshot_words;
    w[0] = kLayoutVersion;
    w[1] = checkers_phase;
    w[2] = checkers_current_seat;
    w[3] = checkers_winner_seat;
    w[4] = checkers_forced_piece;
    w[5] = checkers_draw_halfmoves;
    w[6] = checkers_piece_counts[0];
    w[7] = checkers_piece_counts[1];
    for (int32_t square = 0; square < kCheckersSquares; ++square) w[kFirstSquareWord + square] = checkers_board[square];
    w[40] = checkers_event_sequence;
    w[41] = checkers_reset_identity;
    w[42] = checkers_event_from;
    w[43] = checkers_event_to;
    w[44] = checkers_event_captured;
    w[45] = checkers_event_piece_before;
    w[46] = checkers_event_piece_after;
    w[47] = checkers_event_post;
    checkers_snapshot_word_count = kCheckersSnapshotWords;
    return kCheckersSnapshotWords;
}

int32_t checkers_snapshot_hash(int32_t viewer, int32_t revision) {
    int32_t count = checkers_build_snapshot(viewer);
    if (count == 0) return 0;
    uint32_t h = u(revision) * 29u + u(viewer) * 31u + 23u;
    for (int32_t i = 0; i < count; ++i) h = h * 37u + u(checkers_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace board_games
