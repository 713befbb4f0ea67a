// Corner keepers' rules: start, claims and captures, the finish, and reset.
#include "guest/games/family/corner_keepers.h"

#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// A reset gives idle, a successful start playing, and the last edge finished. A finished game
// keeps its board and scores until the next reset or start.
enum : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };
// What corner_keepers_submit returns. kNotInGame and kOutOfOrder leave the state untouched; the
// other refusals still use up the ordinal.
enum : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kNotInPlay = 7,
    kNotYourTurn = 9,
    kTaken = 10,
    kOutOfRange = 11,
    kGameOver = 12,
};

constexpr int32_t kLastSeat = kCornerKeepersSeats - 1;
constexpr int32_t kEpochOffset = 1000;

// The globals no code reads, at their reset values.
void reset_state_only(void) {
    corner_keepers_last_network_decode = 3;
    corner_keepers_last_network_result = 7;
    corner_keepers_network_decoded_seat = -1;
    corner_keepers_network_decoded_sequence = 0;
    corner_keepers_network_decoded_edge = -1;
    corner_keepers_ack_result = 3;
    corner_keepers_ack_command_result = 7;
    corner_keepers_ack_connection = -1;
    corner_keepers_ack_seat = -1;
    corner_keepers_ack_sequence = 0;
    corner_keepers_ack_value = 0;
    corner_keepers_ack_revision = 0;
    corner_keepers_guest_word_count = 0;
    corner_keepers_guest_revision = 0;
    corner_keepers_guest_hash = 0;
    corner_keepers_guest_seat = -1;
    corner_keepers_guest_staging_next_chunk = 0;
    corner_keepers_guest_staging_revision = 0;
    corner_keepers_guest_staging_hash = 0;
    corner_keepers_guest_staging_seat = -1;
    corner_keepers_guest_ready = 0;
    corner_keepers_guest_staging_active = 0;
    for (int32_t &word : corner_keepers_guest_words) word = 0;
    for (int32_t &word : corner_keepers_guest_staging_words) word = 0;
}

// A negative owner means an unclaimed edge. Who owns the four sides makes no difference: the cell
// goes to whoever closes it.
bool cell_closed(int32_t cell) {
    for (int32_t side = 0; side < 4; ++side) {
        if (guest::checked_get(corner_keepers_edge_owner, corner_keepers_cell_edge(cell, side)) < 0) return false;
    }
    return true;
}

}  // namespace

// Dot rows 0..3 with columns 0..2 give 0..11. Arguments are not checked, and a column of 3 would
// name an edge of the next row.
int32_t corner_keepers_horizontal_edge(int32_t dot_row, int32_t column) {
    return dot_row * 3 + column;
}

// Rows 0..2 with dot columns 0..3 give 12..23, following on from the twelve horizontal edges.
int32_t corner_keepers_vertical_edge(int32_t row, int32_t dot_column) {
    return 12 + row * 4 + dot_column;
}

// Cell 4 is row 1, column 1, so its sides are edges 4, 7, 17 and 18. Edge 18 is also the left side
// of cell 5: neighbours share an edge, so one claim can close two cells. An unknown side gives -1.
int32_t corner_keepers_cell_edge(int32_t cell, int32_t side) {
    int32_t row = cell / 3;
    int32_t column = cell % 3;
    switch (side) {
        case 0:
            return corner_keepers_horizontal_edge(row, column);
        case 1:
            return corner_keepers_horizontal_edge(row + 1, column);
        case 2:
            return corner_keepers_vertical_edge(row, column);
        case 3:
            return corner_keepers_vertical_edge(row, column + 1);
        default:
            return -1;
    }
}

bool corner_keepers_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kLastSeat);
}

int32_t corner_keepers_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) count += corner_keepers_seat_in_mask(mask, seat) ? 1 : 0;
    return count;
}

// Counts through the active seats from 0. With mask 13, seats 0, 2 and 3 play, so n = 1 gives seat
// 2. Returns -1 when n is negative or not below the number of active seats.
int32_t corner_keepers_nth_seat(int32_t n) {
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (!corner_keepers_seat_in_mask(corner_keepers_active_mask, seat)) continue;
        if (n == 0) return seat;
        --n;
    }
    return -1;
}

// Looks up to four steps ahead, so a lone active seat would be given back to itself. With mask 13
// the turn goes from 0 to 2, then 3, then 0 again. An empty mask gives -1.
int32_t corner_keepers_next_seat(int32_t seat) {
    for (int32_t step = 1; step <= kCornerKeepersSeats; ++step) {
        int32_t next = wrap_add(seat, step) % kCornerKeepersSeats;
        if (corner_keepers_seat_in_mask(corner_keepers_active_mask, next)) return next;
    }
    return -1;
}

void corner_keepers_reset(void) {
    corner_keepers_phase = kIdle;
    corner_keepers_active_mask = 0;
    corner_keepers_active_count = 0;
    corner_keepers_seed = 0;
    corner_keepers_epoch = 0;
    corner_keepers_current_seat = -1;
    corner_keepers_turn_count = 0;
    corner_keepers_revision = 0;
    corner_keepers_winner_mask = 0;
    // Owners start at -1 because 0 is a real seat.
    for (int32_t &owner : corner_keepers_edge_owner) owner = -1;
    for (int32_t &owner : corner_keepers_cell_owner) owner = -1;
    for (int32_t &score : corner_keepers_scores) score = 0;
    // With zero here, a seat's first ordinal must be 1.
    for (int32_t &ordinal : corner_keepers_last_sequence) ordinal = 0;
    reset_state_only();
    corner_keepers_clear_snapshot();
}

// Returns 1 when started and 0 when refused. The checks all come before the reset, so a refused
// start leaves the game in progress as it was. The count must agree with the mask, since it is the
// divisor that picks the first seat.
int32_t corner_keepers_start(int32_t active_mask, int32_t active_count, int32_t seed) {
    if (active_mask < 1 || active_mask > 15) return 0;
    if (active_count < 2 || active_count > kCornerKeepersSeats || seed < 1) return 0;
    if (active_count != corner_keepers_count_seats(active_mask)) return 0;
    corner_keepers_reset();
    corner_keepers_active_mask = active_mask;
    corner_keepers_active_count = active_count;
    corner_keepers_seed = seed;
    corner_keepers_epoch = wrap_add(seed, kEpochOffset);
    // The mask has to be stored first, because corner_keepers_nth_seat reads it. With seed 7 and
    // mask 13, 7 % 3 = 1 picks seat 2. The seed is at least 1, so the remainder is never negative.
    corner_keepers_current_seat = corner_keepers_nth_seat(seed % active_count);
    corner_keepers_phase = kPlaying;
    return 1;
}

// Cells that have an owner are skipped, so each scores once. It runs after every accepted claim,
// which means the cells found closed are those the latest edge completed, two at most.
int32_t corner_keepers_capture_cells(int32_t seat) {
    int32_t taken = 0;
    for (int32_t cell = 0; cell < kCornerKeepersCells; ++cell) {
        if (corner_keepers_cell_owner[cell] >= 0 || !cell_closed(cell)) continue;
        corner_keepers_cell_owner[cell] = seat;
        guest::checked_set(corner_keepers_scores, seat, wrap_add(guest::checked_get(corner_keepers_scores, seat), 1));
        ++taken;
    }
    return taken;
}

void corner_keepers_finish(void) {
    // Starts below zero so that an active seat with no cells can still set the best score.
    int32_t best = -1;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (corner_keepers_seat_in_mask(corner_keepers_active_mask, seat) && corner_keepers_scores[seat] > best) {
            best = corner_keepers_scores[seat];
        }
    }
    int32_t winners = 0;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (corner_keepers_seat_in_mask(corner_keepers_active_mask, seat) && corner_keepers_scores[seat] == best) {
            // Tied seats all win: seats 0 and 2 level at the top give 1 + 4 = 5.
            winners += 1 << seat;
        }
    }
    corner_keepers_winner_mask = winners;
    corner_keepers_phase = kFinished;
    corner_keepers_current_seat = -1;
}

// Each seat numbers its own commands without gaps. Once the ordinal matches, it is used up and the
// revision rises even if the claim is then refused: after ordinal 3 is turned down as taken, the
// seat must send 4.
int32_t corner_keepers_submit(int32_t seat, int32_t edge, int32_t ordinal) {
    // This has to stay ahead of the next check, which indexes by seat with no range check of its
    // own.
    if (!corner_keepers_seat_in_mask(corner_keepers_active_mask, seat)) return kNotInGame;
    if (ordinal != wrap_add(corner_keepers_last_sequence[seat], 1)) return kOutOfOrder;
    corner_keepers_last_sequence[seat] = ordinal;
    corner_keepers_revision = wrap_add(corner_keepers_revision, 1);
    // A finished game has no current seat, so without this test first a late claim would be
    // reported as the wrong phase.
    if (corner_keepers_phase == kFinished) return kGameOver;
    if (corner_keepers_phase != kPlaying) return kNotInPlay;
    if (seat != corner_keepers_current_seat) return kNotYourTurn;
    if (edge < 0 || edge >= kCornerKeepersEdges) return kOutOfRange;
    if (corner_keepers_edge_owner[edge] >= 0) return kTaken;
    corner_keepers_edge_owner[edge] = seat;
    // Counts accepted edges, not changes of turn, so 24 means that the whole board is claimed.
    corner_keepers_turn_count = wrap_add(corner_keepers_turn_count, 1);
    // Captures come before the finish so that cells closed by the last edge are in the scores it
    // compares.
    int32_t taken = corner_keepers_capture_cells(seat);
    if (corner_keepers_turn_count >= kCornerKeepersEdges) {
        corner_keepers_finish();
    } else if (taken == 0) {
        // Reached when the claim closed nothing; after a capture the current seat is left as it is
        // and moves again.
        corner_keepers_current_seat = corner_keepers_next_seat(seat);
    }
    return kAccepted;
}

}  // namespace family_games
