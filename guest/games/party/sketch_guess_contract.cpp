// Sketch guess as the room session sees it: a seeded start for two to eight
// seats, two moves (kind 10 the artist's stroke point: the cell and the pen;
// kind 11 a guesser's word), a round clock the session steps every tick, 64
// view words per seat and their hash. The session reads the artist as the
// seat to move and resets the presentation itself when it opens.
#include "guest/games/party/sketch_guess_contract.h"

#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kGameId = 7;
constexpr int32_t kPointKind = 10;
constexpr int32_t kGuessKind = 11;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return sketch_guess_start(seed, mask, count);
}

int32_t point(const shell::GameCommand &command) {
    return sketch_guess_apply_point(command.seat, command.arg0, command.arg1);
}

// The session refuses a second argument before the guess gets here.
int32_t guess(const shell::GameCommand &command) {
    return sketch_guess_submit(command.seat, command.arg0);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return sketch_guess_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return sketch_guess_snapshot_hash(seat, revision);
}

// The session steps the clock only while the game runs unpaused; nothing
// holds it from inside.
int32_t clock(int32_t ticks) {
    return sketch_guess_advance_clock(ticks, 0);
}

// A phone gone past its grace may end the round: its artist's, or the last
// guess it held up. A phone back simply plays on.
void seat_gone(int32_t seat) {
    sketch_guess_seat_left(seat);
}

}  // namespace

shell::GameContractRow sketch_guess_contract_row(void) {
    shell::GameContractRow row{kGameId,
                                  sketch_guess_reset,
                                  start,
                                  {{kPointKind, point}, {kGuessKind, guess}},
                                  build_view,
                                  sketch_guess_snapshot_words,
                                  kSketchViewWords,
                                  view_hash,
                                  clock};
    row.seat_gone = seat_gone;
    return row;
}

}  // namespace party_games
