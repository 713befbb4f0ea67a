// Pocket provinces' rules: start with the seeded terrain, the seats' claims
// in turn and the final scoring.
//
// The scoring adds to the seat each cell names as its owner and reads the
// owner of the objective cell, both values from state: a restored owner or
// objective cell outside its array reads 0 and writes nothing. A restored
// seat count of 0 completes a round with every claim instead of trapping.
#include "guest/core/checked_division.h"
#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/pocket_provinces.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Runs a game from seeding to winners over shared globals. A start validates its arguments, resets
// the globals and derives variant, objective and terrain from the seed. A submit passes through a
// fixed chain of checks, writes the claim, and either hands the turn on or, after the last round,
// scores the whole map in one go; the answer is then recorded for the sender. Scores stay 0 during
// play, because nothing is counted until that final pass. Seat masks hold bit s for seat s, and
// the bit test also guards the seat as an array index.
enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

enum Result : int32_t {
    kClaimed = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kNotYourTurn = 9,
    kCellTaken = 10,
    kOutOfRange = 11,
    kFinishedGame = 12,
};

constexpr int32_t kRounds = 3;
constexpr int32_t kFree = -1;
constexpr int32_t kMapSide = 4;
constexpr int32_t kTerrainKinds = 3;

// Runs after the action is applied, so the acknowledged ordinal and revision already include it. A
// seat outside 0..3 reads 0 as its last ordinal.
void record_response(int32_t seat, int32_t ordinal, int32_t code) {
    pocket_provinces_last_result = code;
    pocket_provinces_response_result = code;
    pocket_provinces_response_seat = seat;
    pocket_provinces_response_sequence = ordinal;
    pocket_provinces_ack_value = guest::checked_get(pocket_provinces_last_processed_sequence, seat);
    pocket_provinces_ack_revision = pocket_provinces_revision;
}

void add_score(int32_t seat, int32_t points) {
    guest::checked_set(pocket_provinces_scores, seat, guest::checked_get(pocket_provinces_scores, seat) + points);
}

// Gives the seat's terrain mask the bit of a kind 0..2, once.
void add_terrain_kind(int32_t seat, int32_t kind) {
    // Seeds near the top of the range can give terrain -1 or -2; such a cell still scores as a
    // claim but adds no kind.
    if (kind < 0 || kind >= kTerrainKinds) return;
    int32_t mask = guest::checked_get(pocket_provinces_terrain_masks, seat);
    // The bit is added, not or-ed, so a second add must be stopped: kind 0 twice would give 1 + 1
    // = 2, which reads as kind 1.
    if (pocket_provinces_mask_has_bit(mask, kind) == 0) {
        guest::checked_set(pocket_provinces_terrain_masks, seat, mask + pocket_provinces_pow2(kind));
    }
}

// Scores a touching pair of cells that one seat owns.
void score_pair(int32_t cell, int32_t neighbour) {
    // The caller passes an owned cell and a neighbour on the map, so equal owners here can't mean
    // two free cells.
    int32_t owner = pocket_provinces_owner[cell];
    if (pocket_provinces_owner[neighbour] != owner) return;
    if (pocket_provinces_variant == 0) {
        if (pocket_provinces_terrain[cell] != pocket_provinces_terrain[neighbour]) add_score(owner, 1);
    } else if (pocket_provinces_variant == 1) {
        add_score(owner, 2);
    }
}

// Scores from the map alone, so it starts from zero. With variant 0, cells 0, 1 and 4 under seed 4
// have terrain 1, 2 and 2: 6 for the claims, 4 for two kinds and 2 for the unlike pairs 0-1 and
// 0-4 make 12. With variant 1, cells 1, 2 and 5 under seed 5 give 6, then 4 for the pairs 1-2 and
// 1-5, then 3 for objective cell 2, making 13.
void finish(void) {
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
        pocket_provinces_scores[seat] = 0;
        pocket_provinces_terrain_masks[seat] = 0;
    }
    for (int32_t cell = 0; cell < kPocketCells; ++cell) {
        int32_t owner = pocket_provinces_owner[cell];
        if (owner == kFree) continue;
        add_score(owner, 2);
        add_terrain_kind(owner, pocket_provinces_terrain[cell]);
    }
    if (pocket_provinces_variant == 0) {
        for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
            if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, seat) == 0) continue;
            for (int32_t kind = 0; kind < kTerrainKinds; ++kind) {
                if (pocket_provinces_mask_has_bit(pocket_provinces_terrain_masks[seat], kind) != 0) {
                    pocket_provinces_scores[seat] += 2;
                }
            }
        }
    }
    // Each touching pair once, from its left or upper cell.
    for (int32_t cell = 0; cell < kPocketCells; ++cell) {
        if (pocket_provinces_owner[cell] == kFree) continue;
        // Column 3 has no right neighbour: cell 3 plus 1 is cell 4, which starts the next row.
        if (cell % kMapSide < kMapSide - 1) score_pair(cell, cell + 1);
        if (cell / kMapSide < kMapSide - 1) score_pair(cell, cell + kMapSide);
    }
    if (pocket_provinces_variant == 1) {
        int32_t owner = guest::checked_get(pocket_provinces_owner, pocket_provinces_objective_cell);
        if (owner != kFree) add_score(owner, 3);
    }

    // Starting below 0 lets a score of 0 still count as the best.
    int32_t best = -1;
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
        if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, seat) != 0 &&
            pocket_provinces_scores[seat] > best) {
            best = pocket_provinces_scores[seat];
        }
    }
    pocket_provinces_winner_mask = 0;
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
        if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, seat) != 0 &&
            pocket_provinces_scores[seat] == best) {
            // Tied seats win together: seats 0 and 2 on the best score give 1 + 4 = 5.
            pocket_provinces_winner_mask += pocket_provinces_pow2(seat);
        }
    }
    pocket_provinces_current_seat = -1;
    pocket_provinces_phase = kFinished;
}

int32_t apply_submit(int32_t seat, int32_t ordinal, int32_t cell, int32_t tile) {
    if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, seat) == 0) return kNotInGame;
    int32_t last = pocket_provinces_last_processed_sequence[seat];
    // The first test matters when the last ordinal is the largest 32-bit value: adding one wraps
    // to the smallest, which must not pass as the next.
    if (ordinal <= last || ordinal != last + 1) return kOutOfOrder;

    // From here on the action uses up its ordinal, whatever it answers.
    pocket_provinces_last_processed_sequence[seat] = ordinal;
    // A refusal below this point also moves the revision, so a view asked for by the old number is
    // stale.
    pocket_provinces_revision += 1;
    // Tested before the turn, since a finished game has no current seat and would otherwise answer
    // 9.
    if (pocket_provinces_phase == kFinished) return kFinishedGame;
    if (pocket_provinces_phase != kPlaying || seat != pocket_provinces_current_seat) return kNotYourTurn;
    if (cell < 0 || cell >= kPocketCells || tile < 0 || tile > 2) return kOutOfRange;
    if (pocket_provinces_owner[cell] != kFree) return kCellTaken;

    pocket_provinces_owner[cell] = seat;
    pocket_provinces_tile[cell] = tile;
    pocket_provinces_last_seat = seat;
    pocket_provinces_last_cell = cell;
    pocket_provinces_last_tile = tile;
    pocket_provinces_move_count += 1;
    // Rounds end on multiples of the seat count: with three seats, after claims 3, 6 and 9. Four
    // seats make 12 claims at most, so a free cell is left for each turn.
    if (guest::checked_rem(pocket_provinces_move_count, pocket_provinces_active_count) != 0) {
        pocket_provinces_current_seat = pocket_provinces_next_seat(seat);
        return kClaimed;
    }
    pocket_provinces_round += 1;
    if (pocket_provinces_round >= kRounds) {
        finish();
    } else {
        pocket_provinces_current_seat = pocket_provinces_next_seat(seat);
    }
    return kClaimed;
}

}  // namespace

int32_t pocket_provinces_pow2(int32_t n) {
    return n >= 0 && n < kPocketSeats ? int32_t{1} << n : 0;
}

int32_t pocket_provinces_mask_has_bit(int32_t mask, int32_t b) {
    return seat_bit_set(mask, b, kPocketSeats - 1) ? 1 : 0;
}

int32_t pocket_provinces_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) count += pocket_provinces_mask_has_bit(mask, seat);
    return count;
}

int32_t pocket_provinces_first_seat(void) {
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
        if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, seat) != 0) return seat;
    }
    return -1;
}

// The step runs up to four so that the seat itself comes last. With mask 5, seat 2 tries 3, then
// wraps to 0 and returns it.
int32_t pocket_provinces_next_seat(int32_t seat) {
    for (int32_t step = 1; step <= kPocketSeats; ++step) {
        int32_t next = (seat + step) % kPocketSeats;
        if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, next) != 0) return next;
    }
    return -1;
}

int32_t pocket_provinces_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    // The checks all come before the reset, so a refused start leaves a running game as it was.
    if (seed < 1 || active_mask < 1 || active_mask > 15 || active_count < 2 || active_count > kPocketSeats ||
        pocket_provinces_count_seats(active_mask) != active_count) {
        return 0;
    }
    pocket_provinces_reset();
    pocket_provinces_seed = seed;
    pocket_provinces_variant = seed % 2;
    // Halving drops the bit that chose the variant, so the two vary apart: seed 4 gives variant 0
    // and seed 5 variant 1, both with objective cell 2.
    pocket_provinces_objective_cell = (seed / 2) % kPocketCells;
    pocket_provinces_active_mask = active_mask;
    pocket_provinces_active_count = active_count;
    // Wraps for seeds near the top of the range, giving kinds 0, -2 or -1.
    for (int32_t cell = 0; cell < kPocketCells; ++cell) {
        pocket_provinces_terrain[cell] = (seed + 7 * cell + 3 * pocket_provinces_variant) % kTerrainKinds;
    }
    pocket_provinces_current_seat = pocket_provinces_first_seat();
    pocket_provinces_phase = kPlaying;
    pocket_provinces_revision = 1;
    return 1;
}

int32_t pocket_provinces_submit(int32_t seat, int32_t ordinal, int32_t cell, int32_t tile) {
    int32_t code = apply_submit(seat, ordinal, cell, tile);
    record_response(seat, ordinal, code);
    return code;
}

void pocket_provinces_reset(void) {
    pocket_provinces_phase = kIdle;
    pocket_provinces_seed = 0;
    pocket_provinces_variant = 0;
    pocket_provinces_objective_cell = 0;
    pocket_provinces_active_mask = 0;
    pocket_provinces_active_count = 0;
    pocket_provinces_current_seat = -1;
    pocket_provinces_round = 0;
    pocket_provinces_move_count = 0;
    pocket_provinces_winner_mask = 0;
    pocket_provinces_revision = 0;
    pocket_provinces_last_seat = -1;
    pocket_provinces_last_cell = -1;
    pocket_provinces_last_tile = -1;
    pocket_provinces_last_result = 7;
    pocket_provinces_response_seat = -1;
    pocket_provinces_response_sequence = 0;
    pocket_provinces_response_result = 7;
    pocket_provinces_ack_value = 0;
    pocket_provinces_ack_revision = 0;
    pocket_provinces_ack_envelope_result = 3;
    pocket_provinces_ack_command_result = 7;
    pocket_provinces_ack_connection = 0;
    pocket_provinces_ack_seat = -1;
    pocket_provinces_ack_sequence = 0;
    pocket_provinces_last_network_result = 0;
    pocket_provinces_snapshot_word_count = 0;
    pocket_provinces_snapshot_hash = 0;
    for (int32_t seat = 0; seat < kPocketSeats; ++seat) {
        pocket_provinces_scores[seat] = 0;
        pocket_provinces_last_processed_sequence[seat] = 0;
        pocket_provinces_connection_for_seat[seat] = -1;
    }
    for (int32_t cell = 0; cell < kPocketCells; ++cell) {
        pocket_provinces_terrain[cell] = 0;
        // Free is -1 because 0 would mean a claim by seat 0.
        pocket_provinces_owner[cell] = kFree;
        pocket_provinces_tile[cell] = -1;
    }
    for (int32_t &word : pocket_provinces_snapshot_words) word = 0;
    // The terrain masks stay: the final scoring clears them before use.
}

}  // namespace family_games
