// Overhead rally's input scheduler: every seat submits inputs for future
// ticks; the scheduler checks each against the window and the seat's epoch,
// queues it in the pending ring, and when its tick comes makes it the seat's
// current input and keeps a copy in the recent ring. A conflicting
// resubmission is quarantined for good. Integer only, all in guest globals.
#include <cstdint>
#include <initializer_list>

#include "guest/core/checked_index.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"

namespace party_games {

namespace {

// One length serves the pending, recent and quarantined arrays, so a single loop can walk all
// three.
constexpr int32_t kRing = 128;
constexpr int32_t kMaxSeats = 8;
// Bounds both the input delay accepted at the start and how many ticks ahead a submission may aim.
constexpr int32_t kMaxLead = 240;
constexpr int32_t kCounterLimit = 2147483647;

// The seats the scheduler was started for, bounded by the arrays (a restored
// state may hold anything).
int32_t seat_count(void) {
    if (rally_scheduler_seats < 0) return 0;
    return rally_scheduler_seats > kMaxSeats ? kMaxSeats : rally_scheduler_seats;
}

bool seat_in_range(int32_t seat) {
    // Uses the bounded count, so a seat that passes can index the per-seat arrays directly.
    return seat >= 0 && seat < seat_count();
}

void clear_current(int32_t seat) {
    rally_scheduler_current_buttons[seat] = 0;
    rally_scheduler_current_axis_x[seat] = 0;
    rally_scheduler_current_axis_y[seat] = 0;
}

void clear_rings(void) {
    // Clearing the active flags is enough: the other fields keep old values, and a slot's contents
    // mean nothing until its flag is set again.
    for (int32_t k = 0; k < kRing; ++k) {
        rally_scheduler_pending_active[k] = 0;
        rally_scheduler_recent_active[k] = 0;
        rally_scheduler_quarantined_active[k] = 0;
    }
    rally_scheduler_recent_next = 0;
}

// A submission's identity and values.
struct Entry {
    // Seat, epoch and sequence identify a submission; the tick, buttons and axes are its values.
    // Two entries with the same identity but different values are in conflict.
    int32_t seat, epoch, sequence, tick, buttons, axis_x, axis_y;
};

bool pending_is(int32_t k, const Entry &e) {
    return rally_scheduler_pending_active[k] != 0 && rally_scheduler_pending_seat[k] == e.seat &&
           rally_scheduler_pending_epoch[k] == e.epoch && rally_scheduler_pending_sequence[k] == e.sequence;
}

bool pending_values_match(int32_t k, const Entry &e) {
    // The tick is compared too, so sending the same sequence again for another tick is a conflict,
    // not a repeat.
    return rally_scheduler_pending_tick[k] == e.tick && rally_scheduler_pending_buttons[k] == e.buttons &&
           rally_scheduler_pending_axis_x[k] == e.axis_x && rally_scheduler_pending_axis_y[k] == e.axis_y;
}

bool recent_is(int32_t k, const Entry &e) {
    return rally_scheduler_recent_active[k] != 0 && rally_scheduler_recent_seat[k] == e.seat &&
           rally_scheduler_recent_epoch[k] == e.epoch && rally_scheduler_recent_sequence[k] == e.sequence;
}

bool recent_values_match(int32_t k, const Entry &e) {
    return rally_scheduler_recent_tick[k] == e.tick && rally_scheduler_recent_buttons[k] == e.buttons &&
           rally_scheduler_recent_axis_x[k] == e.axis_x && rally_scheduler_recent_axis_y[k] == e.axis_y;
}

bool quarantined(const Entry &e) {
    for (int32_t k = 0; k < kRing; ++k) {
        if (rally_scheduler_quarantined_active[k] != 0 && rally_scheduler_quarantined_seat[k] == e.seat &&
            rally_scheduler_quarantined_epoch[k] == e.epoch && rally_scheduler_quarantined_sequence[k] == e.sequence) {
            return true;
        }
    }
    return false;
}

// The checks of a submission that need no ring: 0 passes, 2 refused.
int32_t check_submission(const Entry &e) {
    // The seat must be checked before anything else uses it, because the epoch test below indexes
    // the seat arrays with it.
    if (rally_scheduler_started == 0 || !seat_in_range(e.seat)) return 2;
    // Epochs and sequences start at 1. A sequence mark of 0 therefore means that nothing has been
    // seen yet.
    if (e.epoch < 1 || e.sequence < 1) return 2;
    if (e.buttons < 0 || e.buttons > 65535) return 2;
    if (e.axis_x < -128 || e.axis_x > 127 || e.axis_y < -128 || e.axis_y > 127) return 2;
    // An epoch has to match exactly, so inputs sent before a seat left, joined or had its epoch
    // ended are refused.
    if (rally_scheduler_seat_active[e.seat] == 0 || e.epoch != rally_scheduler_seat_epochs[e.seat]) return 2;
    // The window in 64 bits: the tick may be near the largest i32.
    int64_t now = rally_scheduler_tick;
    // Both ends are included. At tick 100 with a delay of 3, ticks 103 to 340 are accepted.
    if (e.tick < now + rally_scheduler_delay || e.tick > now + kMaxLead) return 2;
    return 0;
}

// Takes the first free slot, so slot order says nothing about tick or sequence order;
// next_due_slot sorts that out. Returns 2 when all 128 slots are taken.
int32_t queue(const Entry &e) {
    for (int32_t k = 0; k < kRing; ++k) {
        if (rally_scheduler_pending_active[k] != 0) continue;
        rally_scheduler_pending_active[k] = 1;
        rally_scheduler_pending_seat[k] = e.seat;
        rally_scheduler_pending_epoch[k] = e.epoch;
        rally_scheduler_pending_sequence[k] = e.sequence;
        rally_scheduler_pending_tick[k] = e.tick;
        rally_scheduler_pending_buttons[k] = e.buttons;
        rally_scheduler_pending_axis_x[k] = e.axis_x;
        rally_scheduler_pending_axis_y[k] = e.axis_y;
        // Sequences may arrive out of order, so the mark only ever rises.
        if (e.sequence > rally_scheduler_highest_sequence[e.seat]) rally_scheduler_highest_sequence[e.seat] = e.sequence;
        return 0;
    }
    return 2;
}

// The pending slot due now with the lowest seat, then sequence, then slot;
// -1 when none is due.
int32_t next_due_slot(void) {
    int32_t best = -1;
    for (int32_t k = 0; k < kRing; ++k) {
        // Only an exact tick match is due; entries for later ticks stay queued.
        if (rally_scheduler_pending_active[k] == 0 || rally_scheduler_pending_tick[k] != rally_scheduler_tick) continue;
        // The order decides the outcome: when a seat has several entries for one tick, the last
        // applied stays current, so the highest sequence wins wherever it sits in the ring. Strict
        // comparisons leave ties with the lower slot.
        if (best < 0 || rally_scheduler_pending_seat[k] < rally_scheduler_pending_seat[best] ||
            (rally_scheduler_pending_seat[k] == rally_scheduler_pending_seat[best] &&
             rally_scheduler_pending_sequence[k] < rally_scheduler_pending_sequence[best])) {
            best = k;
        }
    }
    return best;
}

// Makes a pending entry its seat's current input and moves it to the recent
// ring.
void apply_slot(int32_t k) {
    int32_t seat = rally_scheduler_pending_seat[k];
    // The seat is read back from the ring, which a restored state may have filled, so it goes
    // through the checked accessors instead of plain indexing.
    guest::checked_set(rally_scheduler_current_buttons, seat, rally_scheduler_pending_buttons[k]);
    guest::checked_set(rally_scheduler_current_axis_x, seat, rally_scheduler_pending_axis_x[k]);
    guest::checked_set(rally_scheduler_current_axis_y, seat, rally_scheduler_pending_axis_y[k]);
    // Ticks need not follow sequence order. If sequence 5 is applied at tick 10 and sequence 4 at
    // tick 12, the input of 4 becomes current but the mark stays at 5.
    if (rally_scheduler_pending_sequence[k] > guest::checked_get(rally_scheduler_highest_applied_sequence, seat)) {
        guest::checked_set(rally_scheduler_highest_applied_sequence, seat, rally_scheduler_pending_sequence[k]);
    }
    // Brings any stored position, even a negative one, into 0 to 127; -1 becomes 127. Once the
    // ring is full, each write replaces the oldest entry.
    int32_t r = ((rally_scheduler_recent_next % kRing) + kRing) % kRing;
    rally_scheduler_recent_active[r] = 1;
    rally_scheduler_recent_seat[r] = seat;
    rally_scheduler_recent_epoch[r] = rally_scheduler_pending_epoch[k];
    rally_scheduler_recent_sequence[r] = rally_scheduler_pending_sequence[k];
    rally_scheduler_recent_tick[r] = rally_scheduler_pending_tick[k];
    rally_scheduler_recent_buttons[r] = rally_scheduler_pending_buttons[k];
    rally_scheduler_recent_axis_x[r] = rally_scheduler_pending_axis_x[k];
    rally_scheduler_recent_axis_y[r] = rally_scheduler_pending_axis_y[k];
    rally_scheduler_recent_next = (r + 1) % kRing;
    // Freeing the slot is what lets rally_scheduler_advance move on, since next_due_slot would
    // otherwise return the same slot again.
    rally_scheduler_pending_active[k] = 0;
}

// A new epoch for one seat: nothing of its old epoch stays queued, applied
// or quarantined.
void drop_seat_entries(int32_t seat) {
    for (int32_t k = 0; k < kRing; ++k) {
        // The flag need not be tested first, because clearing a slot that is already idle changes
        // nothing. Entries of other seats stay as they are.
        if (rally_scheduler_pending_seat[k] == seat) rally_scheduler_pending_active[k] = 0;
        if (rally_scheduler_recent_seat[k] == seat) rally_scheduler_recent_active[k] = 0;
        if (rally_scheduler_quarantined_seat[k] == seat) rally_scheduler_quarantined_active[k] = 0;
    }
}

// Element i of an exchange array, read by its state key.
int32_t exchange(uint32_t key, int32_t i) {
    return aot_int_array_get(key, 0, i);
}

}  // namespace

// Returns to the stopped state. With no seats, seat_in_range refuses every seat, and epochs go
// back to 1, the lowest value a submission may carry.
void rally_scheduler_reset(void) {
    rally_scheduler_started = 0;
    rally_scheduler_tick = 0;
    rally_scheduler_seats = 0;
    rally_scheduler_delay = 0;
    for (int32_t seat = 0; seat < kMaxSeats; ++seat) {
        clear_current(seat);
        rally_scheduler_seat_epochs[seat] = 1;
        rally_scheduler_seat_active[seat] = 0;
        rally_scheduler_highest_sequence[seat] = 0;
        rally_scheduler_highest_applied_sequence[seat] = 0;
    }
    clear_rings();
}

// Checks everything before the reset, so a refused start returns 1 and leaves a running scheduler
// untouched. The three rates are only checked to lie in 1 to 1000; nothing here stores them.
int32_t rally_scheduler_start(int32_t rate_a, int32_t rate_b, int32_t rate_c, int32_t delay, int32_t seats) {
    for (int32_t rate : {rate_a, rate_b, rate_c}) {
        if (rate < 1 || rate > 1000) return 1;
    }
    if (delay < 1 || delay > kMaxLead || seats < 1 || seats > kMaxSeats) return 1;
    // The reset clears the started flag, seats and delay, so it must come before they are set.
    rally_scheduler_reset();
    rally_scheduler_started = 1;
    rally_scheduler_seats = seats;
    rally_scheduler_delay = delay;
    for (int32_t seat = 0; seat < seats; ++seat) rally_scheduler_seat_active[seat] = 1;
    return 0;
}

// Replaces the running state with one element per seat from six arrays. The scheduler must already
// be started for exactly this number of seats; the session number is only checked to be positive.
int32_t rally_scheduler_load_seats(int32_t session_number, int32_t tick, int32_t count, uint32_t buttons_key,
                                   uint32_t axis_x_key, uint32_t axis_y_key, uint32_t sequences_key,
                                   uint32_t epochs_key, uint32_t active_key) {
    if (rally_scheduler_started == 0 || session_number < 1 || tick < 0 || count != rally_scheduler_seats) return 1;
    // Every array must hold an element for each seat loaded.
    for (uint32_t key : {buttons_key, axis_x_key, axis_y_key, sequences_key, epochs_key, active_key}) {
        if (aot_length_query(key, AOT_MAX_LENGTH) < count) return 1;
    }
    rally_scheduler_tick = tick;
    // Whatever was queued or remembered belonged to the old tick and epochs, so it must not
    // survive the load.
    clear_rings();
    for (int32_t i = 0; i < kMaxSeats; ++i) {
        if (i >= count) {
            clear_current(i);
            rally_scheduler_seat_active[i] = 0;
            rally_scheduler_highest_sequence[i] = 0;
            rally_scheduler_highest_applied_sequence[i] = 0;
            continue;
        }
        int32_t buttons = exchange(buttons_key, i), axis_x = exchange(axis_x_key, i), axis_y = exchange(axis_y_key, i);
        int32_t sequence = exchange(sequences_key, i), epoch = exchange(epochs_key, i);
        int32_t active = exchange(active_key, i);
        if (epoch < 1) return 1;
        // A seat that is not active has to come with neutral input and sequence 0.
        if (active == 0 && (buttons != 0 || axis_x != 0 || axis_y != 0 || sequence != 0)) return 1;
        rally_scheduler_current_buttons[i] = buttons;
        rally_scheduler_current_axis_x[i] = axis_x;
        rally_scheduler_current_axis_y[i] = axis_y;
        rally_scheduler_seat_epochs[i] = epoch;
        rally_scheduler_seat_active[i] = active != 0 ? 1 : 0;
        // Both marks start from the loaded sequence, so with 40 loaded the seat's next input must
        // be numbered 41 or higher.
        rally_scheduler_highest_sequence[i] = sequence;
        rally_scheduler_highest_applied_sequence[i] = sequence;
    }
    return 0;
}

// Returns 0 when the input is queued or repeats a queued one exactly, and 2 when it is refused.
// The tests run from cheap to specific: fields and window, quarantine, pending ring, recent ring,
// then the sequence mark.
int32_t rally_scheduler_submit(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick, int32_t buttons,
                               int32_t axis_x, int32_t axis_y) {
    const Entry e{seat, epoch, sequence, tick, buttons, axis_x, axis_y};
    if (check_submission(e) != 0) return 2;
    if (quarantined(e)) return 2;
    for (int32_t k = 0; k < kRing; ++k) {
        if (!pending_is(k, e)) continue;
        // A sender may repeat a queued input while its tick is still inside the window; the repeat
        // takes no second slot.
        if (pending_values_match(k, e)) return 0;
        // Neither version is trusted. If sequence 7 is queued with buttons 1 and then arrives with
        // buttons 2, the queued copy is withdrawn and the identity is recorded as refused.
        rally_scheduler_quarantine(seat, epoch, sequence);
        return 2;
    }
    for (int32_t k = 0; k < kRing; ++k) {
        if (recent_is(k, e)) return recent_values_match(k, e) ? 0 : 2;
    }
    // Compared with the highest applied sequence, not the highest queued one: with 9 queued, 8 is
    // still accepted until 9 has been applied. This also refuses old sequences that the recent
    // ring has already overwritten.
    if (sequence <= rally_scheduler_highest_applied_sequence[seat]) return 2;
    return queue(e);
}

void rally_scheduler_quarantine(int32_t seat, int32_t epoch, int32_t sequence) {
    // The values are left at 0 because pending_is looks only at the identity.
    const Entry e{seat, epoch, sequence, 0, 0, 0, 0};
    for (int32_t k = 0; k < kRing; ++k) {
        if (pending_is(k, e)) rally_scheduler_pending_active[k] = 0;
    }
    for (int32_t k = 0; k < kRing; ++k) {
        if (rally_scheduler_quarantined_active[k] != 0) continue;
        rally_scheduler_quarantined_active[k] = 1;
        rally_scheduler_quarantined_seat[k] = seat;
        rally_scheduler_quarantined_epoch[k] = epoch;
        rally_scheduler_quarantined_sequence[k] = sequence;
        return;
    }
}

// Steps one tick and applies what is due at the new tick. A seat with nothing due keeps its
// previous input. Returns 1 without stepping when not started or when the counter cannot rise
// further.
int32_t rally_scheduler_advance(void) {
    if (rally_scheduler_started == 0 || rally_scheduler_tick >= kCounterLimit || rally_scheduler_tick < 0) return 1;
    rally_scheduler_tick += 1;
    // Each pass frees one slot, so 128 passes are enough to empty even a full ring.
    for (int32_t n = 0; n < kRing; ++n) {
        int32_t k = next_due_slot();
        if (k < 0) break;
        apply_slot(k);
    }
    return 0;
}

// Starts a new epoch for every seat at once, with neutral input and fresh sequence marks. The
// tick, the delay and which seats are active carry on.
int32_t rally_scheduler_end_epoch(void) {
    if (rally_scheduler_started == 0) return 1;
    int32_t seats = seat_count();
    // All epochs are checked before any is raised, so a refusal leaves no seat a step ahead of the
    // others.
    for (int32_t seat = 0; seat < seats; ++seat) {
        if (rally_scheduler_seat_epochs[seat] >= kCounterLimit) return 1;
    }
    for (int32_t seat = 0; seat < seats; ++seat) {
        rally_scheduler_seat_epochs[seat] += 1;
        clear_current(seat);
        rally_scheduler_highest_sequence[seat] = 0;
        rally_scheduler_highest_applied_sequence[seat] = 0;
    }
    clear_rings();
    return 0;
}

// The epoch rises on each successful call, even if the active state does not change, so a seat
// that leaves and joins again is two epochs on and must number its inputs from 1 again under the
// new epoch.
int32_t rally_scheduler_set_seat_active(int32_t seat, int32_t active) {
    if (rally_scheduler_started == 0 || !seat_in_range(seat)) return 1;
    if (rally_scheduler_seat_epochs[seat] >= kCounterLimit) return 1;
    rally_scheduler_seat_epochs[seat] += 1;
    rally_scheduler_seat_active[seat] = active != 0 ? 1 : 0;
    clear_current(seat);
    rally_scheduler_highest_sequence[seat] = 0;
    rally_scheduler_highest_applied_sequence[seat] = 0;
    drop_seat_entries(seat);
    return 0;
}

int32_t rally_scheduler_seat_leave(int32_t seat) {
    return rally_scheduler_set_seat_active(seat, 0);
}

int32_t rally_scheduler_seat_join(int32_t seat) {
    return rally_scheduler_set_seat_active(seat, 1);
}

// Writes the seat's input to element 0 of each given array. On a refusal it returns 1 and leaves
// the arrays alone.
int32_t rally_scheduler_read_current(int32_t seat, uint32_t buttons_key, uint32_t axis_x_key, uint32_t axis_y_key) {
    if (rally_scheduler_started == 0 || !seat_in_range(seat)) return 1;
    aot_int_array_set(buttons_key, 0, 0, rally_scheduler_current_buttons[seat]);
    aot_int_array_set(axis_x_key, 0, 0, rally_scheduler_current_axis_x[seat]);
    aot_int_array_set(axis_y_key, 0, 0, rally_scheduler_current_axis_y[seat]);
    return 0;
}

// Returns 0 for a seat out of range, which no valid epoch can equal.
int32_t rally_scheduler_seat_epoch(int32_t seat) {
    return seat_in_range(seat) ? rally_scheduler_seat_epochs[seat] : 0;
}

int32_t rally_scheduler_current_tick(void) {
    return rally_scheduler_tick;
}

// Gives the first multiple of 6 at least 12 ticks ahead: tick 0 gives 12, ticks 1 to 6 give 18,
// and tick 7 gives 24.
int32_t rally_turn_rounded(void) {
    // In 64 bits: the tick may be near the largest i32; a turn past it is
    // refused by the window anyway.
    int64_t turn = (static_cast<int64_t>(rally_scheduler_tick) + 17) / 6 * 6;
    // The fallback is the largest multiple of 6 that fits, 2147483646, so the result keeps its
    // step even at the limit.
    return turn > kCounterLimit ? kCounterLimit / 6 * 6 : static_cast<int32_t>(turn);
}

}  // namespace party_games
