// Where a phone sits: one rule for every way into the room (a join in the
// room's lobby, a join while a game is on, a join while solo practice or the
// quick demo holds the session, and a phone coming back).
//
// - A phone that comes back takes its own seat again: the seat whose stable
//   handle is its connection id, which the room server gives back to the same
//   resume credential. A seat held for a phone that left is kept for it.
// - A newcomer takes the lowest free phone seat. Only when no phone seat is
//   free does it take a seat held for a phone that left: the one held
//   longest. From then on that seat is the newcomer's, and its old phone, should
//   it come back, is a newcomer too.
// - While a game is on no seat changes hands: newcomers wait, in the order
//   they came, and each is promised the seat the rule gives it, counting the
//   seats promised to those before it. A promised seat is no longer its old
//   phone's to take back. A seat that plays in the game and is held for its
//   phone is promised to nobody: that phone may come back to the game in
//   progress (its hand, its turn). A newcomer for whom no seat is left is
//   told at once that the room is full.
//
// The rule reads a table of eight seats: the session's own, or the phone
// seats set aside while a local session holds the room (room_kept_seats).
#pragma once

#include <cstdint>

namespace shell {

struct SeatTable {
    int32_t *assigned;
    int32_t *connected;
    int32_t *client_id;
    int32_t *stable_handle;
    int32_t *last_processed_sequence;
    // When a held seat's phone left, on one clock across sessions: the seat
    // held longest has the lowest value.
    int32_t *left_order;
    // The first seat the table seats anyone in: 0 for the session (the host
    // takes seat 0 first), 1 for the phone seats set aside.
    int32_t first_seat;
};

SeatTable session_seat_table(void);
SeatTable kept_seat_table(void);

// The seat of the table that is this stable handle's (connected or not) and
// not in `promised_mask`; -1.
int32_t seat_rule_own_seat(const SeatTable &table, int32_t handle, int32_t promised_mask);
// The seat a newcomer gets, leaving out the seats in `taken_mask`: the lowest
// free seat, else the seat held longest for a phone that left; -1 when every
// seat is taken by a connected player or left out.
int32_t seat_rule_newcomer_seat(const SeatTable &table, int32_t taken_mask);
// The seat a phone gets, leaving out the seats in `promised_mask`: its own
// seat, else a newcomer's; -1.
int32_t seat_rule_seat_for(const SeatTable &table, int32_t connection, int32_t promised_mask);
// While a game is on, the seats that play in it and are held for their
// phones: kept for those phones, left out of every newcomer's choice; 0
// between games.
int32_t seat_rule_kept_for_play(void);
// The seats the phones waiting for a seat will take, in the order they came:
// each its own seat when it has one not promised before it, else a
// newcomer's, never a seat kept for play.
int32_t seat_rule_promised_mask(const SeatTable &table);
// The seat given to the connection, connected, its client id and stable
// handle the connection id, no command processed yet. A seat held for
// another phone is that phone's no longer, so the room server is told it
// need not remember that phone's resume credential.
void seat_rule_seat_phone(const SeatTable &table, int32_t seat, int32_t connection);
// True when some seat of the table is the connection's (taken or held).
bool seat_rule_holds_phone(const SeatTable &table, int32_t connection);
// A phone gone that holds no seat of the table: the room server need not
// remember its resume credential, so that when it must forget one to make
// room for a new phone, it forgets this one before any whose seat is held.
void seat_rule_phone_gone(const SeatTable &table, int32_t connection);
// The seat's phone has left: the seat stays held for it, stamped with when.
void seat_rule_mark_left(const SeatTable &table, int32_t seat);

}  // namespace shell
