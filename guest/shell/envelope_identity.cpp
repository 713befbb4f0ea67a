// The identity words every envelope the host sends carries: the game, its
// pack and versions from the registry, the session's epoch, the
// destination's connection and seat, and whether the host has paused the
// game.
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"

namespace shell {

int32_t envelope_rules_version_for_game(int32_t game_id) {
    return game_id == 0 ? 1 : game_registry_rules_version();
}

int32_t envelope_snapshot_version_for_game(int32_t game_id) {
    return game_id == 0 ? 1 : game_registry_selected_value();
}

// A game missing from the registry has pack -1, which the encoder refuses
// (6), so such a message is never sent.
void envelope_set_identity(int32_t game_id, int32_t connection, int32_t seat) {
    network_envelope::game_id = game_id;
    network_envelope::pack_id = game_registry_pack_id(game_id);
    network_envelope::rules_version = envelope_rules_version_for_game(game_id);
    network_envelope::snapshot_version = envelope_snapshot_version_for_game(game_id);
    network_envelope::session_epoch = session::session_epoch;
    network_envelope::connection_handle = connection;
    network_envelope::seat_handle = seat;
    network_envelope::simulation_turn = envelope_host_pause_word();
}

// A local session (practice) serves the room's phones from seats set aside,
// whose pages show the host away, not a game of theirs paused.
int32_t envelope_host_pause_word(void) {
    return session::paused != 0 && network_session_local_only == 0 ? kEnvelopeHostPaused : 0;
}

}  // namespace shell
