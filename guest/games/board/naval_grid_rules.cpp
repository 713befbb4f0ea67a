// Naval grid's rules: the seeded generator, the fleets it places, the shot
// with its checks, hits, sunk ships, turn order and the winner.
//
// The fleets come from the one generator in a fixed order (seat 0's ships,
// then seat 1's), and every ship always takes 128 tries of three draws, so a
// seed always gives the same two fleets and the generator the same state.
#include "guest/core/checked_index.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

enum Result : int32_t { kAccepted = 0, kNotApplicable = 7, kNotYourTurn = 9, kBadCell = 11, kGameOver = 12 };

constexpr int32_t kSeats = 2;
constexpr int32_t kBothSeats = 3;
constexpr int32_t kPlacementTries = 128;
constexpr int32_t kLastGameNumber = 999999;
constexpr int32_t kShipLengths[kNavalShips] = {4, 3, 3, 2};

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kSeats;
}

bool cell_in_range(int32_t cell) {
    return static_cast<uint32_t>(cell) < static_cast<uint32_t>(kNavalCells);
}

// The seat's ship on the cell, -1 for none (or a number a restored state
// made up).
int32_t ship_on(int32_t seat, int32_t cell) {
    int32_t ship = guest::checked_get(naval_ship_ids, seat * kNavalCells + cell);
    return ship >= 0 && ship < kNavalShips ? ship : -1;
}

// Fleet placement's fallback: the first position that fits, row by row,
// column by column, horizontal before vertical.
void place_by_scan(int32_t seat, int32_t length, int32_t ship) {
    for (int32_t row = 0; row < kNavalSide; ++row) {
        for (int32_t column = 0; column < kNavalSide; ++column) {
            for (int32_t orientation = 1; orientation >= 0; --orientation) {  // horizontal first
                if (naval_ship_fits(seat, column, row, length, orientation) == 0) continue;
                naval_place_ship(seat, column, row, length, orientation, ship);
                return;
            }
        }
    }
}

int32_t refusal(int32_t seat, int32_t cell) {
    if (naval_phase == kFinished) return kGameOver;
    if (naval_phase != kPlaying) return kNotApplicable;
    if (!seat_in_range(seat) || seat != naval_current_seat) return kNotYourTurn;
    if (!cell_in_range(cell)) return kBadCell;
    if (naval_shots[seat * kNavalCells + cell] != 0) return kNotApplicable;
    return kAccepted;
}

// A hit on the opponent's ship: its hit count, and the sunk bit once every
// cell of it is hit.
void record_hit(int32_t seat, int32_t opponent, int32_t cell) {
    naval_last_outcome = kNavalOutcomeHit;
    naval_hits[seat * kNavalCells + cell] = 1;
    naval_remaining[opponent] -= 1;
    int32_t ship = ship_on(opponent, cell);
    if (ship < 0) return;
    int32_t slot = opponent * kNavalShips + ship;
    naval_ship_hit_counts[slot] += 1;
    if (naval_ship_hit_counts[slot] == naval_ship_lengths[ship]) {
        naval_sunk_ship_mask[opponent] |= naval_bit(ship);
        naval_last_outcome = kNavalOutcomeSunk;
    }
}

}  // namespace

// The remainder of a negative state is negative and is then negated, so the
// result is never below 0.
int32_t naval_random(void) {
    uint32_t state = static_cast<uint32_t>(naval_rng) * 1103515245u + 12345u;
    naval_rng = static_cast<int32_t>(state);
    int32_t remainder = naval_rng % 2147483647;
    return remainder < 0 ? -remainder : remainder;
}

void naval_reset(void) {
    naval_phase = kIdle;
    naval_seed = 0;
    naval_rng = 0;
    naval_current_seat = 0;
    naval_winner_seat = -1;
    for (int32_t &left : naval_remaining) left = 0;
    naval_last_shot_sequence = 0;
    naval_last_shooter = -1;
    naval_last_target = -1;
    naval_last_outcome = kNavalOutcomeNone;
    for (int32_t ship = 0; ship < kNavalShips; ++ship) naval_ship_lengths[ship] = kShipLengths[ship];
    for (int32_t &mask : naval_ship_rows) mask = 0;
    for (int32_t &count : naval_ship_hit_counts) count = 0;
    for (int32_t &ship : naval_ship_ids) ship = -1;
    for (int32_t &mask : naval_sunk_ship_mask) mask = 0;
    for (int32_t &shot : naval_shots) shot = 0;
    for (int32_t &hit : naval_hits) hit = 0;
    naval_clear_snapshot();
}

int32_t naval_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (active_mask != kBothSeats || active_count != kSeats || seed < 1) return 0;
    naval_reset();
    // Game numbers run 1..1,000,000 and then start again at 1.
    bool in_range = naval_reset_identity >= 0 && naval_reset_identity <= kLastGameNumber;
    naval_reset_identity = in_range ? naval_reset_identity + 1 : 1;
    naval_seed = seed;
    naval_rng = seed;
    naval_phase = kPlaying;
    naval_current_seat = 0;
    naval_winner_seat = -1;
    for (int32_t &left : naval_remaining) left = kNavalFleetCells;
    naval_place_fleet(0);
    naval_place_fleet(1);
    return 1;
}

int32_t naval_fire(int32_t seat, int32_t cell) {
    int32_t refused = refusal(seat, cell);
    if (refused != kAccepted) return refused;
    int32_t opponent = 1 - seat;
    naval_shots[seat * kNavalCells + cell] = 1;
    naval_last_shot_sequence += 1;
    naval_last_shooter = seat;
    naval_last_target = cell;
    naval_last_outcome = kNavalOutcomeMiss;
    if (naval_has_ship(opponent, cell) != 0) {
        record_hit(seat, opponent, cell);
        if (naval_remaining[opponent] <= 0) {
            naval_phase = kFinished;
            naval_winner_seat = seat;
            naval_last_outcome = kNavalOutcomeWon;
            return kAccepted;  // the winner stays the seat to fire
        }
    }
    naval_current_seat = opponent;  // a hit passes the turn like a miss
    return kAccepted;
}

void naval_place_fleet(int32_t seat) {
    if (!seat_in_range(seat)) return;
    for (int32_t ship = 0; ship < kNavalShips; ++ship) {
        int32_t length = naval_ship_lengths[ship];
        bool placed = false;
        for (int32_t attempt = 0; attempt < kPlacementTries; ++attempt) {
            // All three numbers are drawn on every try, placed or not.
            int32_t o = naval_random();
            int32_t a = naval_random();
            int32_t b = naval_random();
            int32_t orientation = o % 2 == 0 ? 1 : 0;
            if (placed || naval_ship_fits(seat, a % kNavalSide, b % kNavalSide, length, orientation) == 0) continue;
            naval_place_ship(seat, a % kNavalSide, b % kNavalSide, length, orientation, ship);
            placed = true;
        }
        if (!placed) place_by_scan(seat, length, ship);
    }
}

// Inside the sea and on no other ship of the seat; ships may touch.
int32_t naval_ship_fits(int32_t seat, int32_t column, int32_t row, int32_t length, int32_t orientation) {
    if (!seat_in_range(seat) || length < 1 || length > kNavalSide) return 0;
    if (column < 0 || row < 0 || column >= kNavalSide || row >= kNavalSide) return 0;
    int32_t end = orientation != 0 ? column + length : row + length;
    if (end > kNavalSide) return 0;
    for (int32_t i = 0; i < length; ++i) {
        int32_t cell = orientation != 0 ? naval_cell_index(column + i, row) : naval_cell_index(column, row + i);
        if (naval_has_ship(seat, cell) != 0) return 0;
    }
    return 1;
}

void naval_place_ship(int32_t seat, int32_t column, int32_t row, int32_t length, int32_t orientation, int32_t ship) {
    if (!seat_in_range(seat)) return;
    for (int32_t i = 0; i < length; ++i) {
        int32_t x = orientation != 0 ? column + i : column;
        int32_t y = orientation != 0 ? row : row + i;
        if (x < 0 || y < 0 || x >= kNavalSide || y >= kNavalSide) return;
        naval_ship_rows[seat * kNavalSide + y] |= naval_bit(x);
        naval_ship_ids[seat * kNavalCells + naval_cell_index(x, y)] = ship;
    }
}

int32_t naval_has_ship(int32_t seat, int32_t cell) {
    if (!seat_in_range(seat) || !cell_in_range(cell)) return 0;
    return naval_ship_ids[seat * kNavalCells + cell] >= 0 ? 1 : 0;
}

int32_t naval_cell_index(int32_t column, int32_t row) {
    return column + kNavalSide * row;
}

int32_t naval_bit(int32_t n) {
    return n >= 0 && n <= 30 ? static_cast<int32_t>(1u << n) : 0;
}

int32_t naval_row_has(int32_t mask, int32_t column) {
    return column >= 0 && column < kNavalSide ? (mask >> column) & 1 : 0;
}

}  // namespace board_games
