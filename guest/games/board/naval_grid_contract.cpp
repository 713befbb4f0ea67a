// Naval grid as the room session sees it: a seeded start for exactly seats 0
// and 1, one move (kind 8, the cell fired at), 56 view words per seat and
// their hash. The command application refuses a shot whose second argument
// is not 0 before it reaches the game. The session resets the presentation
// itself when it opens.
#include "guest/games/board/naval_grid_contract.h"

#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 5;
constexpr int32_t kFireKind = 8;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return naval_start(seed, mask, count);
}

int32_t fire(const shell::GameCommand &command) {
    return naval_fire(command.seat, command.arg0);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return naval_view_for_seat(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return naval_snapshot_hash(seat, revision);
}

// Naval grid has no clock.
int32_t no_clock(int32_t) {
    return 0;
}

}  // namespace

shell::GameContractRow naval_contract_row(void) {
    return shell::GameContractRow{kGameId,
                                  naval_reset,
                                  start,
                                  {{kFireKind, fire}, {0, nullptr}},
                                  build_view,
                                  naval_snapshot_words,
                                  kNavalSnapshotWords,
                                  view_hash,
                                  no_clock};
}

}  // namespace board_games
