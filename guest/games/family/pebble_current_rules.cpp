// Pebble current's rules: start, placements, the final scoring, and reset.
#include "guest/games/family/pebble_current.h"

#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Runs a pebble-placing game on a 4 x 4 board held in globals. A start validates the seats, resets
// the state and derives variant, direction and objective cell from the seed. Each submit checks
// seat and ordinal, then turn and cell, before it claims the cell and passes the turn on. No
// points are given during play: the last placement triggers one pass over the whole board that
// scores it, names the winners and ends the game.
enum : int32_t { kIdle = 0, kPlacing = 1, kFinished = 2 };
enum : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    // Submit does not return this one; it is what the last result holds after a reset, before any
    // action.
    kNeverAnswered = 7,
    kNotYourTurn = 9,
    kTaken = 10,
    kOutOfRange = 11,
    kGameOver = 12,
};

constexpr int32_t kLastSeat = kPebbleCurrentSeats - 1;
constexpr int32_t kPebblesPerSeat = 3;
constexpr int32_t kEpochOffset = 2000;
constexpr int32_t kFlowBonus = 2;
constexpr int32_t kObjectiveBonus = 3;

// The globals no code reads, at their reset values.
void reset_state_only(void) {
    pebble_current_session_epoch = 0;
    pebble_current_last_result = kNeverAnswered;
    pebble_current_ack_result = 3;
    pebble_current_ack_command_result = 7;
    pebble_current_ack_connection = -1;
    pebble_current_ack_seat = -1;
    pebble_current_ack_sequence = 0;
    pebble_current_ack_value = 0;
    pebble_current_ack_revision = 0;
    pebble_current_last_network_result = 0;
    pebble_current_network_decoded_cell = -1;
    for (int32_t &connection : pebble_current_connection_for_seat) connection = -1;
}

// Keeps the code as the last result and hands it back, so each check in submit can refuse in one
// return.
int32_t refuse(int32_t code) {
    pebble_current_last_result = code;
    return code;
}

// Adds to a seat's score; an owner outside seats 0..3, which only a
// restored image can hold, scores nothing.
void add_score(int32_t seat, int32_t points) {
    guest::checked_set(pebble_current_scores, seat, wrap_add(guest::checked_get(pebble_current_scores, seat), points));
}

}  // namespace

// Cells are numbered row by row. The column tests stop a step sideways from spilling into another
// row: right of cell 3 would otherwise be cell 4, the start of the next row.
int32_t pebble_current_neighbour(int32_t cell, int32_t direction) {
    int32_t row = cell / 4;
    int32_t column = cell % 4;
    switch (direction) {
        case 0:
            return row > 0 ? cell - 4 : -1;
        case 1:
            return column < 3 ? cell + 1 : -1;
        case 2:
            return row < 3 ? cell + 4 : -1;
        case 3:
            return column > 0 ? cell - 1 : -1;
        default:
            return -1;
    }
}

// Each placement turns every current by one direction. With seed 5 and six placements, cell 2
// gives 13 mod 4 = 1, right. A sum that wraps negative can leave a negative remainder, which
// pebble_current_neighbour answers with -1.
int32_t pebble_current_cell_current(int32_t cell) {
    return wrap_add(wrap_add(cell, pebble_current_seed), pebble_current_move_count) % 4;
}

int32_t pebble_current_seat_bit(int32_t seat) {
    return seat >= 0 && seat <= kLastSeat ? 1 << seat : 0;
}

bool pebble_current_seat_in_mask(int32_t mask, int32_t seat) {
    int32_t bit = pebble_current_seat_bit(seat);
    // The zero test comes first because an invalid seat has bit 0 and would divide by zero. With
    // mask 13, seat 2 gives 13 / 4 = 3, odd, so it plays; seat 1 gives 13 / 2 = 6, even, so it
    // does not.
    return bit != 0 && (mask / bit) % 2 == 1;
}

int32_t pebble_current_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) count += pebble_current_seat_in_mask(mask, seat) ? 1 : 0;
    return count;
}

int32_t pebble_current_first_seat(void) {
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (pebble_current_seat_in_mask(pebble_current_active_mask, seat)) return seat;
    }
    return -1;
}

// The search ends on the seat itself at step 4. With mask 13, seat 0 skips 1 and finds 2, and seat
// 3 wraps round to 0.
int32_t pebble_current_next_seat(int32_t seat) {
    for (int32_t step = 1; step <= kPebbleCurrentSeats; ++step) {
        int32_t next = wrap_add(seat, step) % kPebbleCurrentSeats;
        if (pebble_current_seat_in_mask(pebble_current_active_mask, next)) return next;
    }
    return -1;
}

void pebble_current_reset(void) {
    pebble_current_phase = kIdle;
    pebble_current_seed = 0;
    pebble_current_variant = 0;
    pebble_current_active_mask = 0;
    pebble_current_active_count = 0;
    pebble_current_current_seat = -1;
    pebble_current_current_direction = 0;
    pebble_current_objective_cell = -1;
    pebble_current_move_count = 0;
    pebble_current_revision = 0;
    pebble_current_winner_mask = 0;
    pebble_current_last_seat = -1;
    pebble_current_last_cell = -1;
    pebble_current_snapshot_word_count = 0;
    pebble_current_snapshot_hash = 0;
    for (int32_t &owner : pebble_current_owner) owner = -1;
    for (int32_t &score : pebble_current_scores) score = 0;
    for (int32_t &ordinal : pebble_current_last_sequence) ordinal = 0;
    for (int32_t &word : pebble_current_snapshot_words) word = 0;
    reset_state_only();
}

int32_t pebble_current_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || active_mask < 1 || active_mask > 15) return 0;
    if (active_count < 2 || active_count > kPebbleCurrentSeats) return 0;
    // The caller's count must agree with the mask, because the number of placements is worked out
    // from the count and the turn order from the mask.
    if (active_count != pebble_current_count_seats(active_mask)) return 0;
    // Only after every check, so a refused start keeps the current game; and before the
    // assignments below, which it would wipe.
    pebble_current_reset();
    pebble_current_seed = seed;
    pebble_current_variant = seed % 2;
    pebble_current_active_mask = active_mask;
    pebble_current_active_count = active_count;
    pebble_current_session_epoch = wrap_add(seed, kEpochOffset);
    // Needs the active mask set above.
    pebble_current_current_seat = pebble_current_first_seat();
    // The same rule submit applies after each placement, with a move count of 0.
    pebble_current_current_direction = seed % 4;
    // Seed 5 gives 15 + 5 = 20, and 20 mod 16 is cell 4. The cell is set for every seed but pays
    // only in variant 1, that is, for odd seeds.
    pebble_current_objective_cell = wrap_add(wrap_mul(seed, 3), 5) % kPebbleCurrentCells;
    pebble_current_phase = kPlacing;
    pebble_current_revision = 1;
    return 1;
}

void pebble_current_finish(void) {
    // Starting from zero means the scores depend on the board alone, and scoring it again would
    // not add up twice.
    for (int32_t &score : pebble_current_scores) score = 0;
    for (int32_t cell = 0; cell < kPebbleCurrentCells; ++cell) {
        int32_t owner = pebble_current_owner[cell];
        if (owner < 0) continue;
        add_score(owner, 1);
        // The current is read with the final move count, so it is the board as it stands after the
        // last pebble that scores. A pebble whose current points at a pebble of the same owner is
        // worth 1 + 2 = 3, and 6 if it also lies on a paying objective cell.
        int32_t neighbour = pebble_current_neighbour(cell, pebble_current_cell_current(cell));
        if (neighbour >= 0 && pebble_current_owner[neighbour] == owner) add_score(owner, kFlowBonus);
        if (pebble_current_variant == 1 && cell == pebble_current_objective_cell) add_score(owner, kObjectiveBonus);
    }
    // Below any score, so the first active seat sets the mark; the second loop then collects every
    // seat that ties with it.
    int32_t best = -1;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (pebble_current_seat_in_mask(pebble_current_active_mask, seat) && pebble_current_scores[seat] > best) {
            best = pebble_current_scores[seat];
        }
    }
    int32_t winners = 0;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (pebble_current_seat_in_mask(pebble_current_active_mask, seat) && pebble_current_scores[seat] == best) {
            winners += pebble_current_seat_bit(seat);
        }
    }
    pebble_current_winner_mask = winners;
    pebble_current_phase = kFinished;
    // No seat matches -1, so nobody holds the turn once the game is over.
    pebble_current_current_seat = -1;
}

int32_t pebble_current_submit(int32_t seat, int32_t ordinal, int32_t cell) {
    if (!pebble_current_seat_in_mask(pebble_current_active_mask, seat)) return refuse(kNotInGame);
    // A repeated ordinal is refused here, before any state but the last result changes.
    if (ordinal != wrap_add(pebble_current_last_sequence[seat], 1)) return refuse(kOutOfOrder);
    // The ordinal is spent even if a later check refuses the move: a seat at 3 that sends 4 for a
    // taken cell must send 5 next.
    pebble_current_last_sequence[seat] = ordinal;
    pebble_current_revision = wrap_add(pebble_current_revision, 1);
    // Checked before the turn, as a finished game has no current seat and would otherwise answer
    // kNotYourTurn.
    if (pebble_current_phase == kFinished) return refuse(kGameOver);
    if (pebble_current_phase != kPlacing || seat != pebble_current_current_seat) return refuse(kNotYourTurn);
    // Guards the owner lookup on the next line.
    if (cell < 0 || cell >= kPebbleCurrentCells) return refuse(kOutOfRange);
    if (pebble_current_owner[cell] >= 0) return refuse(kTaken);
    pebble_current_owner[cell] = seat;
    pebble_current_last_seat = seat;
    pebble_current_last_cell = cell;
    // Raised before the direction and the final scoring, which both read the new count.
    pebble_current_move_count = wrap_add(pebble_current_move_count, 1);
    pebble_current_current_direction = wrap_add(pebble_current_move_count, pebble_current_seed) % 4;
    // Two seats end after 6 pebbles and four after 12, so the 16 cells cannot run out first.
    if (pebble_current_move_count < wrap_mul(kPebblesPerSeat, pebble_current_active_count)) {
        pebble_current_current_seat = pebble_current_next_seat(seat);
    } else {
        pebble_current_finish();
    }
    pebble_current_last_result = kAccepted;
    return kAccepted;
}

}  // namespace family_games
