// Caption party as the room session sees it: a seeded start for two to
// eight seats, two moves (kind 12 the hand position, kind 13 the entry), a
// phase clock the session steps every tick, 64 view words per seat and their
// hash. The session resets the presentation itself when it opens.
#include "guest/games/party/caption_party_contract.h"

#include "guest/games/party/caption_party.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kGameId = 8;
constexpr int32_t kCardKind = 12;
constexpr int32_t kVoteKind = 13;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return caption_party_start(seed, mask, count);
}

// The session refuses a second argument before either move gets here.
int32_t submit_card(const shell::GameCommand &command) {
    return caption_party_submit(command.seat, command.arg0);
}

int32_t vote(const shell::GameCommand &command) {
    return caption_party_vote(command.seat, command.arg0);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return caption_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return caption_party_snapshot_hash(seat, revision);
}

// The session steps the clock only while the game runs unpaused; nothing
// holds it from inside.
int32_t clock(int32_t ticks) {
    return caption_party_advance_clock(ticks, 0);
}

}  // namespace

shell::GameContractRow caption_party_contract_row(void) {
    shell::GameContractRow row{kGameId,
                               caption_party_reset,
                               start,
                               {{kCardKind, submit_card}, {kVoteKind, vote}},
                               build_view,
                               caption_party_snapshot_words,
                               kCaptionViewWords,
                               view_hash,
                               clock};
    row.seat_gone = caption_party_seat_gone;
    return row;
}

}  // namespace party_games
