// Cutting a seat's private snapshot into kind-4 envelopes of 16 words.
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/private_snapshots.h"
#include "guest/stage/game_players.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

void forget_last_chunk(void) {
    network_session_snapshot_word_count = 0;
    network_session_snapshot_chunk_count = 0;
    network_session_snapshot_hash = 0;
}

int32_t chunk_count_for(int32_t words) {
    return (words + kSnapshotChunkWords - 1) / kSnapshotChunkWords;
}

// A view speaks of its seat by the seat's number in the game: where that
// is not the seat itself (a player of a game that numbers its players, in a
// room with gaps), the chunk carries it as number + 1; else 0. It stands in
// the pause word's upper bits, beside the pause.
int32_t view_number_word(int32_t game, int32_t seat) {
    int32_t own = snapshot_view_number(game, seat);
    return own >= 0 && own != seat ? own + 1 : 0;
}

// The seats the game's players sit in, for the view of `game`: three bits
// a player for players 0..6, each the player's seat less its number. The
// players of a game that numbers them sit in the lowest seats of the
// playing mask in order, so a seat is never below its player's number, and
// a room with all eight seats playing has player 7 in seat 7. 0 for the
// room view and a game that takes seats as they are.
int32_t view_seats_word(int32_t game) {
    if (game == 0 || game != selected_game) return 0;
    int32_t word = 0;
    for (int32_t player = 0; player < kSeatCount - 1; ++player) {
        int32_t seat = game_seat_of_player(player);
        if (seat > player) word |= (seat - player) << (kEnvelopeViewSeatsBits * player);
    }
    return word;
}

// Stages chunk `index` of the snapshot just built and encodes it.
int32_t encode_chunk(int32_t connection, int32_t seat, int32_t game, int32_t index, int32_t chunks) {
    int32_t first = kSnapshotChunkWords * index;
    int32_t count = private_snapshot::word_count - first;
    if (count > kSnapshotChunkWords) count = kSnapshotChunkWords;
    envelope_reset();
    network_envelope::kind = kEnvelopeSnapshotChunk;
    envelope_set_identity(game, connection, seat);
    network_envelope::chunk_index = index;
    network_envelope::chunk_count = chunks;
    network_envelope::authoritative_revision = session::revision;
    network_envelope::authoritative_hash = private_snapshot::state_hash;
    network_envelope::simulation_turn = envelope_host_pause_word() |
                                        (view_number_word(game, seat) << kEnvelopeViewNumberShift) |
                                        (view_seats_word(game) << kEnvelopeViewSeatsShift);
    network_envelope::payload_count = count;
    for (int32_t k = 0; k < count; ++k) network_envelope::payload_words[k] = private_snapshot::words[first + k];
    return envelope_encode_bytes() == kEnvelopeValid ? 1 : 0;
}

int32_t fail_chunk(int32_t seat) {
    snapshot_clear_all(seat);
    return 0;
}

}  // namespace

int32_t net_build_snapshot_chunk(int32_t connection, int32_t seat, int32_t index) {
    forget_last_chunk();
    int32_t game = snapshot_game_for_seat(seat);
    if (index < 0 || index >= kSnapshotMaxChunks || game_registry_rules_version() < 1) return fail_chunk(seat);
    int32_t words = snapshot_build_for_game(seat, session::revision, game);
    if (words < 1 || words > kSnapshotMaxWords) return fail_chunk(seat);
    int32_t chunks = chunk_count_for(words);
    if (index >= chunks) return fail_chunk(seat);
    network_session_snapshot_word_count = words;
    network_session_snapshot_chunk_count = chunks;
    network_session_snapshot_hash = private_snapshot::state_hash;
    return encode_chunk(connection, seat, game, index, chunks);
}

}  // namespace shell
