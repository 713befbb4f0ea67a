// Tic-tac-toe as the room session sees it. Its start is a reset, which
// cannot fail; its one move is the place command (kind 2); every seat gets
// the same 14-word view, which the snapshot code hashes itself.
#include "guest/games/board/tic_tac_toe_contract.h"

#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 1;
constexpr int32_t kPlaceKind = 2;

// A new session also forgets the revisions the presentation has seen: the
// new session counts its revisions from 0 again, and a presentation still
// holding the old session's highest revision would refuse every new state.
void reset_for_contract(void) {
    ttt_reset();
    ttt_present_reset();
}

int32_t start(int32_t, int32_t, int32_t, int32_t, int32_t) {
    ttt_reset();
    return 1;
}

int32_t place(const shell::GameCommand &command) {
    return ttt_apply_place(command.seat, command.arg0);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return ttt_snapshot_for_seat(seat);
}

// Tic-tac-toe has no clock.
int32_t no_clock(int32_t) {
    return 0;
}

}  // namespace

shell::GameContractRow ttt_contract_row(void) {
    return shell::GameContractRow{kGameId,
                                  reset_for_contract,
                                  start,
                                  {{kPlaceKind, place}, {0, nullptr}},
                                  build_view,
                                  ttt_snapshot_words,
                                  kTttSnapshotWords,
                                  nullptr,  // hashed by the snapshot code
                                  no_clock};
}

}  // namespace board_games
