// Go fish as the room session sees it: a seeded deal for two to eight seats,
// one move (kind 4, target and rank), 48 view words per seat and their hash.
// The session resets the presentation itself when it opens.
#include "guest/games/board/go_fish_contract.h"

#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 2;
constexpr int32_t kAskKind = 4;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return go_fish_start(seed, mask, count);
}

int32_t ask(const shell::GameCommand &command) {
    return go_fish_apply_ask(command.seat, command.arg0, command.arg1);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return go_fish_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return go_fish_snapshot_hash(seat, revision);
}

// Go fish has no clock.
int32_t no_clock(int32_t) {
    return 0;
}

}  // namespace

shell::GameContractRow go_fish_contract_row(void) {
    shell::GameContractRow row{kGameId,
                               go_fish_reset,
                               start,
                               {{kAskKind, ask}, {0, nullptr}},
                               build_view,
                               go_fish_snapshot_words,
                               kGoFishSnapshotWords,
                               view_hash,
                               no_clock};
    row.seat_gone = go_fish_seat_gone;
    return row;
}

}  // namespace board_games
