// The seat rule; see seat_rule.h.
#include "guest/shell/seat_rule.h"

#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/shell/net_host.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kNoSeat = -1;
constexpr int32_t kNoConnection = 0;

bool left_out(int32_t mask, int32_t seat) {
    return seat_mask_has(mask, seat) != 0;
}

// A free seat can have connected at 0 as well, so assigned has to be tested too to tell a held
// seat from a free one.
bool held(const SeatTable &table, int32_t seat) {
    return table.assigned[seat] != 0 && table.connected[seat] == 0;
}

}  // namespace

// The fields point into the session's own arrays, so a write through even a const SeatTable
// changes the live seats. The initializers must follow the field order of the struct.
SeatTable session_seat_table(void) {
    return {session::seats::assigned,      session::seats::connected,
            session::seats::client_id,     session::seats::stable_handle,
            session::seats::last_processed_sequence, session::seats::left_order,
            0};
}

SeatTable kept_seat_table(void) {
    return {room_kept_seats::assigned,      room_kept_seats::connected,
            room_kept_seats::client_id,     room_kept_seats::stable_handle,
            room_kept_seats::last_processed_sequence, room_kept_seats::left_order,
            1};
}

// Handles below 1 are refused first, since a cleared seat stores handle 0.
int32_t seat_rule_own_seat(const SeatTable &table, int32_t handle, int32_t promised_mask) {
    if (handle < 1) return kNoSeat;
    for (int32_t seat = table.first_seat; seat < kSeatCount; ++seat) {
        if (table.assigned[seat] != 0 && table.stable_handle[seat] == handle && !left_out(promised_mask, seat)) {
            return seat;
        }
    }
    return kNoSeat;
}

// One pass finds both answers: a free seat returns at once, even after a held one was noted. With
// seats 1 and 2 held at left_order 5 and 3 and seat 4 free, the result is 4; with seat 4 connected
// and no other seat free, it is 2.
int32_t seat_rule_newcomer_seat(const SeatTable &table, int32_t taken_mask) {
    int32_t longest_held = kNoSeat;
    for (int32_t seat = table.first_seat; seat < kSeatCount; ++seat) {
        if (left_out(taken_mask, seat)) continue;
        if (table.assigned[seat] == 0) return seat;
        if (!held(table, seat)) continue;
        if (longest_held == kNoSeat || table.left_order[seat] < table.left_order[longest_held]) longest_held = seat;
    }
    return longest_held;
}

int32_t seat_rule_seat_for(const SeatTable &table, int32_t connection, int32_t promised_mask) {
    int32_t seat = seat_rule_own_seat(table, connection, promised_mask);
    return seat != kNoSeat ? seat : seat_rule_newcomer_seat(table, promised_mask);
}

// When no participant mask was fixed, only connected seats count as playing, so nothing is kept.
int32_t seat_rule_kept_for_play(void) {
    if (selected_game == 0) return 0;
    int32_t playing = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_is_participant(seat) != 0) playing |= seat_bit(seat);
    }
    return session_departed_among(playing);
}

int32_t seat_rule_promised_mask(const SeatTable &table) {
    const int32_t kept = seat_rule_kept_for_play();
    int32_t promised = 0;
    for (int32_t connection : room_waiting_connections) {
        // The list is filled from the front, so the first empty place ends it.
        if (connection == kNoConnection) break;
        // Earlier promises are left out of each later choice, so no two phones share a seat: with
        // only 3 and 4 free, two newcomers get 3, then 4.
        int32_t seat = seat_rule_seat_for(table, connection, promised | kept);
        if (seat != kNoSeat) promised |= seat_bit(seat);
    }
    return promised;
}

void seat_rule_seat_phone(const SeatTable &table, int32_t seat, int32_t connection) {
    // Read before the handle is overwritten below. A phone retaking its own seat keeps its resume
    // credential.
    int32_t old_phone = table.assigned[seat] != 0 ? table.stable_handle[seat] : 0;
    if (old_phone >= 1 && old_phone != connection) net_host().forget_resume(old_phone);
    table.assigned[seat] = 1;
    table.connected[seat] = 1;
    table.client_id[seat] = connection;
    table.stable_handle[seat] = connection;
    table.last_processed_sequence[seat] = 0;
    table.left_order[seat] = 0;
}

// Matches on the stable handle, so a seat held for a disconnected phone counts too.
bool seat_rule_holds_phone(const SeatTable &table, int32_t connection) {
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (table.assigned[seat] != 0 && table.stable_handle[seat] == connection) return true;
    }
    return false;
}

void seat_rule_phone_gone(const SeatTable &table, int32_t connection) {
    if (connection >= 1 && !seat_rule_holds_phone(table, connection)) net_host().forget_resume(connection);
}

// The handle stays in place so that seat_rule_own_seat can find the seat again. The clock advances
// before stamping, giving each later departure a higher value.
void seat_rule_mark_left(const SeatTable &table, int32_t seat) {
    table.connected[seat] = 0;
    room_seat_leave_clock += 1;
    table.left_order[seat] = room_seat_leave_clock;
}

}  // namespace shell
