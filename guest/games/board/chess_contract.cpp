// Chess as the room session sees it: a start for exactly seats 0 and 1 (the
// seed is not used), one move (kind 14, from and to + 64 * promotion), 25
// view words per seat and their hash. Chess has no clock.
#include "guest/games/board/chess_contract.h"

#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 9;
constexpr int32_t kMoveKind = 14;

int32_t start(int32_t, int32_t, int32_t mask, int32_t count, int32_t) {
    return chess_start(mask, count);
}

int32_t move(const shell::GameCommand &command) {
    return chess_apply_move(command.seat, command.arg0, command.arg1);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return chess_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return chess_snapshot_hash(seat, revision);
}

int32_t no_clock(int32_t) {
    return 0;
}

}  // namespace

shell::GameContractRow chess_contract_row(void) {
    return shell::GameContractRow{kGameId,
                                  chess_reset,
                                  start,
                                  {{kMoveKind, move}, {0, nullptr}},
                                  build_view,
                                  chess_snapshot_words,
                                  kChessSnapshotWords,
                                  view_hash,
                                  no_clock};
}

}  // namespace board_games
