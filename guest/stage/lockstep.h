// The lockstep turn ring: eight consecutive turns of inputs, one slot per
// seat, committed strictly in order once every active seat has submitted,
// each committed turn carrying a canonical hash of its inputs.
//
// Turn t lives in slot t mod 8; only turns >= 0 have a slot. The window of
// turns open for submission is next_commit_turn .. next_commit_turn + 7.
#pragma once

#include <cstdint>

namespace shell {

// Results of lockstep_submit_input (0 accepted) and lockstep_commit_next.
enum LockstepResult : int32_t {
    kLockstepOk = 0,
    kLockstepRefused = 1,       // lockstep_begin: bad epoch, seat count or delay
    kLockstepWrongEpoch = 2,
    kLockstepBadSeat = 3,
    kLockstepTooLate = 4,
    kLockstepTooEarly = 5,
    kLockstepDuplicate = 6,
    kLockstepConflict = 7,
    kLockstepIncomplete = 8,    // lockstep_commit_next: the next turn lacks inputs
};

// Starts a ring for one game run: epoch >= 1, seats 1..8, delay 0..7.
// 0 when begun; 1 when refused, and then nothing changes.
int32_t lockstep_begin(int32_t epoch, int32_t seat_count, int32_t input_delay);
// Stores one seat's input for a turn; a LockstepResult.
int32_t lockstep_submit_input(int32_t epoch, int32_t turn, int32_t seat, int32_t input);
// 1 when the turn lies in the window, its slot holds it uncommitted and
// every active seat has submitted.
int32_t lockstep_turn_complete(int32_t turn);
// Commits the next turn when it is complete: 0, else 8.
int32_t lockstep_commit_next(void);
// A seat whose player is gone must not stop the others: once every active
// seat outside `absent_mask` has submitted for the turn, each absent active
// seat that has not is given the empty input 0, an ordinary input that the
// turn's hash counts like any other. The number of inputs given; 0 while a
// present seat has yet to submit, or for a turn outside the window,
// committed or not yet claimed.
int32_t lockstep_stand_in_for(int32_t turn, int32_t absent_mask);
// Canonical hash of the turn's inputs; 0 when its slot holds another turn.
int32_t lockstep_turn_hash(int32_t turn);
// The seat's input for the turn; 0 when there is none.
int32_t lockstep_input_of(int32_t turn, int32_t seat);
// 1 when the turn is still open (in the window, its slot holding it) and
// the seat has already submitted for it; else 0.
int32_t lockstep_has_input(int32_t turn, int32_t seat);

int32_t lockstep_next_commit_turn(void);
// The next lockstep turn the host submits for (the same value).
int32_t lockstep_get_next_commit_turn(void);
int32_t lockstep_last_committed_turn(void);
int32_t lockstep_last_committed_hash(void);

// The slot of a turn >= 0, reset for it when it held another turn; -1 for
// a negative turn.
int32_t lockstep_claim_slot(int32_t turn);
// Gives the slot to the turn with nothing submitted and nothing committed.
void lockstep_reset_slot(int32_t slot, int32_t turn);

}  // namespace shell
