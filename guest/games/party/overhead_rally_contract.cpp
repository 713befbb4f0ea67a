// Overhead rally as the room session sees it: a start with the session's
// epoch for two to eight cars, one move (kind 15, a seat's input for a
// turn), one simulation tick per clock step, the seat hooks while the race
// runs, 48 view words per car and their hash.
#include "guest/games/party/overhead_rally_contract.h"

#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kGameId = 10;
constexpr int32_t kInputKind = 15;
constexpr int32_t kRacing = 1;

// Every start (from the lobby, a rematch, practice's next round) lets go of
// the host's controls: a button held as the last race ended, or let go
// while no race ran, steers nothing in the new one.
int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    if (rally_start_race(seed, mask, count, epoch) == 0) return 0;
    rally_release_host_controls();
    return 1;
}

// The command's first argument is the turn, its second the input.
int32_t input(const shell::GameCommand &command) {
    return rally_apply_input(command.epoch, command.sequence, command.arg0, command.seat, command.arg1);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return rally_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return static_cast<int32_t>(rally_snapshot_hash(seat, revision));
}

// One race tick per step the session asks for; non-zero when any ran.
int32_t clock(int32_t ticks) {
    int32_t simulated = 0;
    for (int32_t t = 0; t < ticks; ++t) simulated |= rally_tick();
    return simulated;
}

// Only a running race hears of its seats: a car whose phone is away drives
// on with no input, and its seat sends with a new epoch when it is back.
void seat_connection(int32_t seat, int32_t connected) {
    if (rally_phase != kRacing) return;
    if (connected != 0) {
        rally_seat_reconnect(seat);
    } else {
        rally_seat_disconnect(seat);
    }
}

}  // namespace

shell::GameContractRow rally_contract_row(void) {
    shell::GameContractRow row{kGameId,
                               rally_reset,
                               start,
                               {{kInputKind, input}, {0, nullptr}},
                               build_view,
                               rally_snapshot_words,
                               64,
                               view_hash,
                               clock};
    row.seat_connection = seat_connection;
    return row;
}

}  // namespace party_games
