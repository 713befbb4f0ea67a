// Overhead rally's running order, the one the race keeps: a car further
// round is ahead (more laps, then more checkpoints, then farther on its way
// toward the next checkpoint zone), on equal progress the lower seat is, and
// once the race is decided its winners share first place. The race sends it
// to the phones in its view, the host's presentation and screen read it from
// their copies of the race, and the end-of-game ranks are the race's places.
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

// Way toward the car's next checkpoint zone: zone 0 lies east along the
// top straight, 1 south, 2 west and 3 north.
int32_t progress(int32_t lap, int32_t checkpoint, int32_t x, int32_t y) {
    int32_t toward = 0;
    switch (checkpoint) {
        case 0:
            toward = x;
            break;
        case 1:
            toward = y;
            break;
        case 2:
            toward = kRallyWorldW - x;
            break;
        default:
            toward = kRallyWorldH - y;
            break;
    }
    return 100000 * lap + 20000 * checkpoint + toward;
}

bool in_mask(int32_t mask, int32_t car) {
    return car >= 0 && car < kRallyCars && mask >= 0 && (mask >> car & 1) != 0;
}

}  // namespace

int32_t rally_place_among(int32_t car, int32_t active_mask, int32_t winner_mask, const int32_t *lap,
                          const int32_t *checkpoint, const int32_t *x, const int32_t *y) {
    if (!in_mask(active_mask, car)) return 0;
    if (in_mask(winner_mask, car)) return 1;
    int32_t mine = progress(lap[car], checkpoint[car], x[car], y[car]);
    int32_t place = 1;
    for (int32_t other = 0; other < kRallyCars; ++other) {
        if (other == car || !in_mask(active_mask, other)) continue;
        int32_t theirs = progress(lap[other], checkpoint[other], x[other], y[other]);
        bool ahead = in_mask(winner_mask, other) || theirs > mine || (theirs == mine && other < car);
        if (ahead) place += 1;
    }
    return place;
}

int32_t rally_race_place(int32_t car) {
    return rally_place_among(car, rally_active_mask, rally_winner_mask, rally_lap, rally_checkpoint, rally_x, rally_y);
}

}  // namespace party_games
