// The session's seats as a game reads them: who sits where, which seats are
// connected, held for a phone that left or counted gone, and which play the
// selected game. The seat changes themselves (a seat taken, lost or taken
// back) are the session's, in guest/shell/session_seats.cpp.
#include "guest/stage/seats.h"

#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"

namespace shell {

namespace {

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kSeatCount;
}

bool seat_assigned(int32_t seat) {
    return guest::checked_get(session::seats::assigned, seat) != 0;
}

int32_t grace_of(int32_t seat) {
    int32_t grace = guest::checked_get(session::seats::grace_ticks, seat);
    // A restored image may hold anything: only 0..the grace is a countdown.
    return grace > 0 && grace <= kReconnectGraceTicks ? grace : 0;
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

int32_t session_seat_grace_left(int32_t seat) {
    return seat_in_range(seat) ? grace_of(seat) : 0;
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
