// Checkers as the room session sees it: a start for exactly seats 0 and 1,
// one move (kind 7, from and to), 48 view words per seat and their hash.
// The session resets the presentation itself when it opens.
#include "guest/games/board/checkers_contract.h"

#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 4;
constexpr int32_t kMoveKind = 7;

int32_t start(int32_t, int32_t, int32_t mask, int32_t count, int32_t) {
    return checkers_start(mask, count);
}

int32_t move(const shell::GameCommand &command) {
    return checkers_apply_move(command.seat, command.arg0, command.arg1);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return checkers_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return checkers_snapshot_hash(seat, revision);
}

// Checkers has no clock.
int32_t no_clock(int32_t) {
    return 0;
}

}  // namespace

shell::GameContractRow checkers_contract_row(void) {
    return shell::GameContractRow{kGameId,
                                  checkers_reset,
                                  start,
                                  {{kMoveKind, move}, {0, nullptr}},
                                  build_view,
                                  checkers_snapshot_words,
                                  kCheckersSnapshotWords,
                                  view_hash,
                                  no_clock};
}

}  // namespace board_games
