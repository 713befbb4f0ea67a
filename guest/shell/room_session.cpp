// The room session's lifetime and the room fields that follow its seats.
#include "guest/shell/room_session.h"

#include "guest/core/ui/integer_helpers.h"
#include "guest/games/family/family_table.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/net_session.h"
#include "guest/shell/pregame.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

// The games a new session resets, in order; chess (9) and overhead rally
// (10) keep their state until a game is next selected.
constexpr int32_t kNewSessionResets[] = {1, 2, 3, 4, 5, 6, 7, 8};

void reset_games_for_new_session(void) {
    for (int32_t game_id : kNewSessionResets) {
        const GameContractRow *row = game_contract_row(game_id);
        if (row != nullptr) row->reset();
    }
    family_games::family_table_reset_all();
}

}  // namespace

void session_new(void) {
    session::protocol_version = 1;
    session::session_epoch = session::session_epoch < 1 ? 1 : session::session_epoch + 1;
    session::revision = 0;
    session::last_result = 0;
    session::paused = 0;
    session::reconnect_grace_ms = 0;
    session::session_ended = 0;
    session_clear_seats();
    game_players_clear();
    reset_games_for_new_session();
    game_registry_register_games();
    room_refresh_connected();
}

void room_refresh_connected(void) {
    room_active_mask = session_connected_mask();
    room_connected_count = session_connected_count();
    pregame_update_seats(room_active_mask, room_connected_count);
    catalog_preview_fit_room(room_connected_count);
    if (terminal_flow_is_open()) terminal_flow_update_connected(room_active_mask);
}

void room_update_participants(int32_t game_id) {
    room_participant_mask = 0;
    room_participant_count = 0;
    if (game_id == 0 || game_registry_can_seat(game_id, room_connected_count) == 0) return;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (session_seat_connected(seat) == 0) continue;
        room_participant_mask |= seat_bit(seat);
        room_participant_count += 1;
    }
    // Tic-tac-toe plays from its selection on, with no start: its players
    // are mapped onto their seats now; a start maps them again.
    game_players_choose(room_participant_mask);
}

int32_t room_outcome_mask(int32_t fallback_mask) {
    if (room_participant_mask > 0 || room_active_mask > 0) return room_active_mask;
    return fallback_mask;
}

void room_follow_host_presence(int32_t away) {
    int32_t flag = away != 0 ? 1 : 0;
    if (room_host_away == flag) return;
    room_host_away = flag;
    net_broadcast_reset();
}

}  // namespace shell
