// Word match as the room session sees it: a seeded start for two to eight
// seats, one move (kind 9, the slot), a round clock the session steps every
// tick, 49 view words per seat and their hash, and a phone leaving, which
// may end the round it held up. The session resets the
// presentation itself when it opens.
#include "guest/games/party/word_match_contract.h"

#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kGameId = 6;
constexpr int32_t kPickKind = 9;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return word_match_start(seed, mask, count);
}

// The session refuses a second argument before the pick gets here.
int32_t pick(const shell::GameCommand &command) {
    return word_match_submit(command.seat, command.arg0);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return word_match_view_for_seat(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return word_match_snapshot_hash(seat, revision);
}

// The session steps the clock only while the game runs unpaused; nothing
// holds it from inside.
int32_t clock(int32_t ticks) {
    return word_match_advance_clock(ticks, 0);
}

// A phone gone past its grace may end the round; a phone back simply plays on.
void seat_gone(int32_t seat) {
    word_match_seat_left(seat);
}

}  // namespace

shell::GameContractRow word_match_contract_row(void) {
    shell::GameContractRow row{kGameId,
                                  word_match_reset,
                                  start,
                                  {{kPickKind, pick}, {0, nullptr}},
                                  build_view,
                                  word_match_snapshot_words,
                                  kWordMatchViewWords,
                                  view_hash,
                                  clock};
    row.seat_gone = seat_gone;
    return row;
}

}  // namespace party_games
