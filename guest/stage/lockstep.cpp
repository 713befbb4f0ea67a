// The lockstep turn ring. All of its state is guest state (`lockstep.*`),
// so a restored image may hold any values: every index taken from it is
// bounded, and a negative turn never reaches a slot, so the empty marker -1
// of a slot can never be mistaken for a turn.
#include "guest/stage/lockstep.h"

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"

namespace shell {
namespace {

// Inputs enter through lockstep_submit_input, which refuses a wrong epoch, seat or turn before it
// claims a slot, then keeps the first input given for each seat. Once the next turn is complete,
// lockstep_commit_next stores its hash and raises next_commit_turn, which slides the submission
// window on by one. That counter and turn_ids decide together whether a slot still belongs to a
// turn, so lookups go through both or through slot_holding. lockstep_begin has to succeed first,
// since it sets the epoch and empties the ring.
constexpr int32_t kSlots = 8;
constexpr int32_t kSeats = 8;
constexpr int32_t kNoTurn = -1;
constexpr int32_t kMaxDelay = 7;

bool seat_count_valid(int32_t count) {
    return count >= 1 && count <= kSeats;
}

// The mask stands in for a modulo because kSlots is a power of two: turn 13 gives slot 5. It would
// also turn -1 into slot 7, so callers rule out negative turns first.
int32_t slot_of(int32_t turn) {
    return turn & (kSlots - 1);  // turn >= 0 here
}

// The stride is kSeats, not the active seat count, so the layout is the same for every game: slot
// 2, seat 3 is cell 19.
int32_t cell_of(int32_t slot, int32_t seat) {
    return slot * kSeats + seat;
}

// The slot that holds exactly this turn, or -1.
int32_t slot_holding(int32_t turn) {
    // Without this test turn -1 would map to slot 7 and match the marker of an empty slot there.
    if (turn < 0) return -1;
    int32_t slot = slot_of(turn);
    return guest::checked_get(lockstep::turn_ids, slot) == turn ? slot : -1;
}

// Submission window next .. next + 7, counted in 64 bits so a turn near the
// top of the range cannot wrap into it.
bool before_window(int32_t turn) {
    return turn < lockstep::next_commit_turn;
}

// With next_commit_turn at 5, turn 12 is still open and turn 13 is refused.
bool beyond_window(int32_t turn) {
    return static_cast<int64_t>(turn) >= static_cast<int64_t>(lockstep::next_commit_turn) + kSlots;
}

bool seat_in_mask(int32_t mask, int32_t seat) {
    return ((static_cast<uint32_t>(mask) >> seat) & 1u) != 0;
}

// Every active seat outside `skipped_mask` has submitted to the slot.
bool active_seats_submitted(int32_t slot, int32_t skipped_mask) {
    // A restored count of 0 would let the loop pass with no inputs at all, and one above 8 would
    // read into the next slot's cells.
    if (!seat_count_valid(lockstep::active_seat_count)) return false;
    for (int32_t seat = 0; seat < lockstep::active_seat_count; ++seat) {
        if (seat_in_mask(skipped_mask, seat)) continue;
        if (!guest::checked_get(lockstep::submitted, cell_of(slot, seat))) return false;
    }
    return true;
}

bool all_active_seats_submitted(int32_t slot) {
    return active_seats_submitted(slot, 0);
}

}  // namespace

int32_t lockstep_begin(int32_t epoch, int32_t seat_count, int32_t input_delay) {
    if (epoch < 1 || !seat_count_valid(seat_count)) return kLockstepRefused;
    if (input_delay < 0 || input_delay > kMaxDelay) return kLockstepRefused;
    lockstep::session_epoch = epoch;
    lockstep::active_seat_count = seat_count;
    lockstep::input_delay = input_delay;
    lockstep::next_commit_turn = 0;
    lockstep::committed_count = 0;
    lockstep::last_committed_turn = kNoTurn;
    lockstep::last_committed_hash = 0;
    // Turn numbers start again at 0, so a slot left over from an earlier run could otherwise pass
    // for the same turn of this one.
    for (int32_t slot = 0; slot < kSlots; ++slot) lockstep_reset_slot(slot, kNoTurn);
    return kLockstepOk;
}

void lockstep_reset_slot(int32_t slot, int32_t turn) {
    if (slot < 0 || slot >= kSlots) return;
    lockstep::turn_ids[slot] = turn;
    lockstep::committed[slot] = 0;
    lockstep::canonical_hash[slot] = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        lockstep::submitted[cell_of(slot, seat)] = 0;
        lockstep::inputs[cell_of(slot, seat)] = 0;
    }
}

int32_t lockstep_claim_slot(int32_t turn) {
    if (turn < 0) return -1;
    int32_t slot = slot_of(turn);
    // The reset happens just on a change of turn; a second seat submitting for the same turn must
    // not wipe the first one's input.
    if (lockstep::turn_ids[slot] != turn) lockstep_reset_slot(slot, turn);
    return slot;
}

int32_t lockstep_submit_input(int32_t epoch, int32_t turn, int32_t seat, int32_t input) {
    if (epoch != lockstep::session_epoch) return kLockstepWrongEpoch;
    // The bound by kSeats still holds when a restored active_seat_count is larger than 8.
    if (seat < 0 || seat >= lockstep::active_seat_count || seat >= kSeats) return kLockstepBadSeat;
    if (before_window(turn) || turn < 0) return kLockstepTooLate;
    if (beyond_window(turn)) return kLockstepTooEarly;
    // Claiming may clear the slot, so it comes after every check on epoch, seat and window; a
    // refused submission leaves the ring as it was.
    int32_t cell = cell_of(lockstep_claim_slot(turn), seat);
    if (lockstep::submitted[cell]) {
        // The stored input stands in both cases: a repeat of it is a duplicate, a different value
        // a conflict.
        return lockstep::inputs[cell] == input ? kLockstepDuplicate : kLockstepConflict;
    }
    lockstep::submitted[cell] = 1;
    lockstep::inputs[cell] = input;
    return kLockstepOk;
}

int32_t lockstep_turn_complete(int32_t turn) {
    if (before_window(turn) || beyond_window(turn)) return 0;
    int32_t slot = slot_holding(turn);
    if (slot < 0 || lockstep::committed[slot]) return 0;
    return all_active_seats_submitted(slot) ? 1 : 0;
}

// h = epoch x 29 + turn x 31 + seats x 37 + delay x 41 + 19, then per seat
// 0..7: an active seat folds in a marker 1 and its input, any other seat
// only a factor 43. Wrapping 32-bit arithmetic.
int32_t lockstep_turn_hash(int32_t turn) {
    int32_t slot = slot_holding(turn);
    if (slot < 0) return 0;
    uint32_t h = static_cast<uint32_t>(lockstep::session_epoch) * 29u + static_cast<uint32_t>(turn) * 31u +
                 static_cast<uint32_t>(lockstep::active_seat_count) * 37u +
                 static_cast<uint32_t>(lockstep::input_delay) * 41u + 19u;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (seat < lockstep::active_seat_count) {
            // Epoch 1, turn 0, one seat and delay 0 start h at 29 + 37 + 19 = 85; input 5 makes it
            // (85 x 43 + 1) x 43 + 5 = 157213, before the seven idle seats multiply it on.
            h = (h * 43u + 1u) * 43u + static_cast<uint32_t>(lockstep::inputs[cell_of(slot, seat)]);
        } else {
            h = h * 43u;
        }
    }
    return static_cast<int32_t>(h);
}

int32_t lockstep_commit_next(void) {
    int32_t turn = lockstep::next_commit_turn;
    // This also stops a negative restored turn, for which slot_holding finds no slot, before
    // slot_of is used below.
    if (!lockstep_turn_complete(turn)) return kLockstepIncomplete;
    int32_t hash = lockstep_turn_hash(turn);
    int32_t slot = slot_of(turn);
    lockstep::canonical_hash[slot] = hash;
    lockstep::committed[slot] = 1;
    // Committing turn 0 opens turn 8, which shares slot 0. Turn 0's inputs and hash stay readable
    // until turn 8 claims it.
    lockstep::next_commit_turn = turn + 1;
    lockstep::committed_count += 1;
    lockstep::last_committed_turn = turn;
    lockstep::last_committed_hash = hash;
    return kLockstepOk;
}

int32_t lockstep_stand_in_for(int32_t turn, int32_t absent_mask) {
    if (before_window(turn) || beyond_window(turn)) return 0;
    int32_t slot = slot_holding(turn);
    if (slot < 0 || lockstep::committed[slot] || !active_seats_submitted(slot, absent_mask)) return 0;
    int32_t given = 0;
    for (int32_t seat = 0; seat < lockstep::active_seat_count && seat < kSeats; ++seat) {
        // With three seats, mask 4 and seats 0 and 1 submitted, seat 2 alone is filled in and 1 is
        // returned. An input the absent seat did submit is kept.
        if (!seat_in_mask(absent_mask, seat) || lockstep::submitted[cell_of(slot, seat)]) continue;
        lockstep::submitted[cell_of(slot, seat)] = 1;
        lockstep::inputs[cell_of(slot, seat)] = 0;
        given += 1;
    }
    return given;
}

// There is no window check here, so a committed turn can still be read while its slot holds it. A
// submitted 0 looks the same as no input; lockstep_has_input tells them apart for open turns.
int32_t lockstep_input_of(int32_t turn, int32_t seat) {
    if (seat < 0 || seat >= kSeats) return 0;
    int32_t slot = slot_holding(turn);
    if (slot < 0) return 0;
    int32_t cell = cell_of(slot, seat);
    return lockstep::submitted[cell] ? lockstep::inputs[cell] : 0;
}

int32_t lockstep_has_input(int32_t turn, int32_t seat) {
    if (seat < 0 || seat >= kSeats || before_window(turn) || beyond_window(turn)) return 0;
    int32_t slot = slot_holding(turn);
    return slot >= 0 && lockstep::submitted[cell_of(slot, seat)] ? 1 : 0;
}

int32_t lockstep_next_commit_turn(void) {
    return lockstep::next_commit_turn;
}

int32_t lockstep_get_next_commit_turn(void) {
    return lockstep::next_commit_turn;
}

int32_t lockstep_last_committed_turn(void) {
    return lockstep::last_committed_turn;
}

int32_t lockstep_last_committed_hash(void) {
    return lockstep::last_committed_hash;
}

}  // namespace shell
