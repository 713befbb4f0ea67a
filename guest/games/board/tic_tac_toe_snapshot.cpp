// What every seat is sent of tic-tac-toe, and the state hash the host's
// presentation tells states apart by. The hash wraps at 32 bits (unsigned,
// so the wrap is defined).
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kLayoutVersion = 1;

enum Status : int32_t { kStatusPlaying = 0, kStatusWon = 1, kStatusOver = 2 };

int32_t status_word(void) {
    if (tic_tac_toe::phase == 1) return kStatusPlaying;
    return tic_tac_toe::phase == 2 ? kStatusWon : kStatusOver;
}

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

int32_t ttt_build_snapshot(void) {
    ttt_snapshot_words[0] = kLayoutVersion;
    for (int32_t cell = 0; cell < kTttCells; ++cell) ttt_snapshot_words[1 + cell] = tic_tac_toe::board[cell];
    ttt_snapshot_words[10] = tic_tac_toe::current_seat;
    ttt_snapshot_words[11] = tic_tac_toe::winner_seat;
    ttt_snapshot_words[12] = tic_tac_toe::move_count;
    ttt_snapshot_words[13] = status_word();
    ttt_snapshot_word_count = kTttSnapshotWords;
    return kTttSnapshotWords;
}

int32_t ttt_snapshot_for_seat(int32_t seat) {
    if (seat < 0 || seat > 7) return 0;
    return ttt_build_snapshot();
}

int32_t ttt_state_hash(void) {
    uint32_t h = u(session::revision) * 31u + u(tic_tac_toe::current_seat) * 37u +
                 u(tic_tac_toe::winner_seat) * 41u + 17u;
    for (int32_t cell : tic_tac_toe::board) h = h * 43u + u(cell);
    return static_cast<int32_t>(h);
}

}  // namespace board_games
