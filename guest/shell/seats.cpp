// The session's seats. Every change that a phone can see (a seat taken, lost
// or taken back) raises the session revision and refreshes the room's
// connected mask and count.
#include "guest/shell/seats.h"

#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/shell/game_contract.h"
#include "guest/shell/game_players.h"
#include "guest/shell/room_session.h"
#include "guest/shell/seat_rule.h"

namespace shell {

namespace {

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kSeatCount;
}

bool seat_assigned(int32_t seat) {
    return guest::checked_get(session::seats::assigned, seat) != 0;
}

// The selected game hears of a seat dropping or coming back, when it cares.
void tell_selected_game(int32_t seat, int32_t connected) {
    const GameContractRow *row = game_contract_row(selected_game);
    int32_t player = game_player_of_seat(seat);
    if (row != nullptr && row->seat_connection != nullptr && player >= 0) row->seat_connection(player, connected);
}

// The selected game hears that a seat's phone stayed away past its grace.
void tell_selected_game_gone(int32_t seat) {
    const GameContractRow *row = game_contract_row(selected_game);
    int32_t player = game_player_of_seat(seat);
    if (row != nullptr && row->seat_gone != nullptr && player >= 0) row->seat_gone(player);
}

int32_t grace_of(int32_t seat) {
    int32_t grace = guest::checked_get(session::seats::grace_ticks, seat);
    // A restored image may hold anything: only 0..the grace is a countdown.
    return grace > 0 && grace <= kReconnectGraceTicks ? grace : 0;
}

void seat_changed(void) {
    session::revision += 1;
    room_refresh_connected();
}

}  // namespace

int32_t seat_mask_has(int32_t mask, int32_t seat) {
    return ui_mask_has_seat(mask, seat);
}

void session_clear_seats(void) {
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        session::seats::assigned[seat] = 0;
        session::seats::connected[seat] = 0;
        session::seats::client_id[seat] = 0;
        session::seats::stable_handle[seat] = 0;
        session::seats::last_processed_sequence[seat] = 0;
        session::seats::left_order[seat] = 0;
        session::seats::grace_ticks[seat] = 0;
    }
}

// Between games only; the seat comes from the seat rule (seat_rule.h): the
// lowest free seat, else the one held longest for a phone that left.
int32_t session_assign_seat(int32_t client_id, int32_t stable_handle) {
    if (client_id < 1 || stable_handle < 1 || selected_game != 0) return -1;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_assigned(seat) && session::seats::stable_handle[seat] == stable_handle) return -1;
    }
    const SeatTable table = session_seat_table();
    int32_t seat = seat_rule_newcomer_seat(table, 0);
    if (seat < 0) return -1;
    seat_rule_seat_phone(table, seat, stable_handle);
    session::seats::client_id[seat] = client_id;
    session::seats::grace_ticks[seat] = 0;
    seat_changed();
    return seat;
}

int32_t session_seat_phone(int32_t seat, int32_t connection) {
    if (seat < 1 || seat >= kSeatCount || connection < 1 || selected_game != 0) return 0;
    if (seat_assigned(seat) && session::seats::connected[seat] != 0) return 0;
    seat_rule_seat_phone(session_seat_table(), seat, connection);
    session::seats::grace_ticks[seat] = 0;
    seat_changed();
    return 1;
}

int32_t session_reconnect_seat(int32_t seat, int32_t client_id, int32_t stable_handle) {
    if (!seat_in_range(seat) || client_id < 1 || !seat_assigned(seat)) return 0;
    if (session::seats::stable_handle[seat] != stable_handle || session::seats::connected[seat] != 0) return 0;
    session::seats::client_id[seat] = client_id;
    session::seats::connected[seat] = 1;
    // Back within its grace, the seat never went as far as its game knows.
    session::seats::grace_ticks[seat] = 0;
    tell_selected_game(seat, 1);
    seat_changed();
    return 1;
}

int32_t session_disconnect_seat(int32_t seat, int32_t stable_handle) {
    if (!seat_in_range(seat) || !seat_assigned(seat)) return 0;
    if (session::seats::stable_handle[seat] != stable_handle || session::seats::connected[seat] == 0) return 0;
    seat_rule_mark_left(session_seat_table(), seat);
    session::seats::grace_ticks[seat] = selected_game != 0 ? kReconnectGraceTicks : 0;
    tell_selected_game(seat, 0);
    seat_changed();
    return 1;
}

int32_t session_reconnect_grace_step(int32_t ticks) {
    if (ticks < 1) return 0;
    int32_t went = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        int32_t grace = grace_of(seat);
        session::seats::grace_ticks[seat] = grace > ticks ? grace - ticks : 0;
        if (grace == 0 || grace > ticks || !seat_assigned(seat) || session::seats::connected[seat] != 0) continue;
        tell_selected_game_gone(seat);
        went = 1;
    }
    if (went != 0) seat_changed();
    return went;
}

int32_t session_seat_stable_handle(int32_t seat) {
    return seat_assigned(seat) ? session::seats::stable_handle[seat] : 0;
}

int32_t session_seat_connected(int32_t seat) {
    return seat_assigned(seat) && session::seats::connected[seat] != 0 ? 1 : 0;
}

int32_t session_connected_mask(void) {
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (session_seat_connected(seat) != 0) mask |= seat_bit(seat);
    }
    return mask;
}

int32_t session_connected_count(void) {
    return seat_mask_count(session_connected_mask());
}

int32_t session_departed_mask(void) {
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_assigned(seat) && session::seats::connected[seat] == 0) mask |= seat_bit(seat);
    }
    return mask;
}

int32_t session_departed_among(int32_t playing_mask) {
    return session_departed_mask() & playing_mask & 255;
}

int32_t session_gone_mask(void) {
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_assigned(seat) && session::seats::connected[seat] == 0 && grace_of(seat) == 0) mask |= seat_bit(seat);
    }
    return mask;
}

int32_t session_seat_waited_for(int32_t seat) {
    if (!seat_in_range(seat) || !seat_assigned(seat) || session::seats::connected[seat] != 0) return 0;
    const GameContractRow *row = game_contract_row(selected_game);
    return row != nullptr && row->seat_gone != nullptr && grace_of(seat) != 0 ? 1 : 0;
}

int32_t session_gone_among(int32_t playing_mask) {
    return session_gone_mask() & playing_mask & 255;
}

int32_t session_reconnecting_mask(void) {
    if (selected_game == 0) return 0;
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_assigned(seat) && session::seats::connected[seat] == 0 && grace_of(seat) != 0) mask |= seat_bit(seat);
    }
    return mask;
}

int32_t session_seat_reconnecting(int32_t seat) {
    return seat_in_range(seat) ? seat_mask_has(session_reconnecting_mask(), seat) : 0;
}

int32_t session_away_word(int32_t playing_mask) {
    int32_t playing = playing_mask & 255;
    return (session_gone_mask() & playing) | (session_reconnecting_mask() & playing) << 8;
}

// With a participant mask fixed at selection, only its seats play; without
// one (the game could not seat the room) every connected seat counts.
int32_t seat_is_participant(int32_t seat) {
    if (!seat_in_range(seat) || selected_game == 0) return 0;
    if (room_participant_count > 0) return seat_mask_has(room_participant_mask, seat);
    return session_seat_connected(seat);
}

}  // namespace shell
