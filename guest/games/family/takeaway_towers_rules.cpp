// Takeaway towers' rules: start, takes, the finish, the response fields
// every submit leaves, and reset.
#include "guest/games/family/takeaway_towers.h"

#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Runs the stone-taking game on the shared takeaway_towers_* globals. The start checks its
// arguments, resets everything, builds the towers from the seed and gives the turn to the lowest
// seat in play. A submit checks the seat and its ordinal, then phase, turn and move, takes the
// stones and either passes the turn or, once all stones are gone, has the finish name the winners.
// Each submit leaves through answer, which writes the response fields last, so they show the
// updated ordinal and revision.
enum : int32_t { kIdle = 0, kTaking = 1, kFinished = 2 };
enum : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kNeverAnswered = 7,
    kNotYourTurn = 9,
    kOutOfRange = 11,
    kGameOver = 12,
};

constexpr int32_t kLastSeat = kTakeawayTowersSeats - 1;

// The globals no code reads, at their reset values.
void reset_state_only(void) {
    takeaway_towers_last_result = kNeverAnswered;
    takeaway_towers_response_seat = -1;
    takeaway_towers_response_sequence = 0;
    takeaway_towers_response_result = kNeverAnswered;
    takeaway_towers_ack_value = 0;
    takeaway_towers_ack_revision = 0;
    takeaway_towers_last_network_result = 0;
    for (int32_t &connection : takeaway_towers_connection_for_seat) connection = -1;
}

// The starting heights by the seed: 3 or 4, 4 or 5, 5 or 6 stones.
int32_t starting_height(int32_t seed, int32_t tower) {
    // Seed 7 gives 3 + 1 = 4, 4 + (3 + 1) % 2 = 4 and 5 + (2 + 2) % 2 = 5 stones. The start
    // refuses seeds below 1, so no remainder is negative.
    switch (tower) {
        case 0:
            return 3 + seed % 2;
        case 1:
            return 4 + (seed / 2 + 1) % 2;
        default:
            return 5 + (seed / 3 + 2) % 2;
    }
}

// The starting total worked out again from the seed, as the end test does.
int32_t starting_total(int32_t seed) {
    // The 12 is 3 + 4 + 5, the fixed parts of starting_height; seed 7 gives 1 + 0 + 0 + 12 = 13,
    // the same as 4 + 4 + 5. Both formulas must change together, or the game ends at the wrong
    // stone or not at all.
    return seed % 2 + (seed / 2 + 1) % 2 + (seed / 3 + 2) % 2 + 12;
}

bool seat_playing(int32_t seat) {
    return seat >= 0 && seat <= kLastSeat && guest::checked_get(takeaway_towers_active, seat) != 0;
}

int32_t answer(int32_t seat, int32_t ordinal, int32_t code) {
    takeaway_towers_record_response(seat, ordinal, code);
    return code;
}

}  // namespace

int32_t takeaway_towers_seat_bit(int32_t seat) {
    return seat >= 0 && seat <= kLastSeat ? 1 << seat : 0;
}

bool takeaway_towers_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kLastSeat);
}

int32_t takeaway_towers_first_seat(void) {
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (seat_playing(seat)) return seat;
    }
    return -1;
}

int32_t takeaway_towers_next_seat(int32_t seat) {
    // Step 4 comes back to the seat itself, so a lone seat in play would follow itself. With seats
    // 0 and 2 in play, seat 2 tries 3, then 0.
    for (int32_t step = 1; step <= kTakeawayTowersSeats; ++step) {
        int32_t next = wrap_add(seat, step) % kTakeawayTowersSeats;
        if (seat_playing(next)) return next;
    }
    return -1;
}

void takeaway_towers_reset(void) {
    takeaway_towers_phase = kIdle;
    takeaway_towers_seed = 0;
    takeaway_towers_active_mask = 0;
    takeaway_towers_active_count = 0;
    takeaway_towers_modifier = 0;
    takeaway_towers_max_remove = 0;
    takeaway_towers_current_seat = -1;
    takeaway_towers_total_removed = 0;
    takeaway_towers_turn_count = 0;
    takeaway_towers_last_seat = -1;
    takeaway_towers_last_tower = -1;
    takeaway_towers_last_amount = 0;
    takeaway_towers_winners_mask = 0;
    takeaway_towers_revision = 0;
    takeaway_towers_snapshot_word_count = 0;
    takeaway_towers_snapshot_hash = 0;
    for (int32_t &flag : takeaway_towers_active) flag = 0;
    for (int32_t &height : takeaway_towers_heights) height = 0;
    for (int32_t &score : takeaway_towers_scores) score = 0;
    for (int32_t &ordinal : takeaway_towers_last_processed_sequence) ordinal = 0;
    for (int32_t &word : takeaway_towers_snapshot_words) word = 0;
    reset_state_only();
}

int32_t takeaway_towers_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    // All refusals come before the reset, so a refused start leaves a running game as it was.
    if (seed < 1 || active_mask < 0 || active_mask > 15) return 0;
    if (active_count < 2 || active_count > kTakeawayTowersSeats) return 0;
    int32_t seats = 0;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) seats += takeaway_towers_seat_in_mask(active_mask, seat) ? 1 : 0;
    if (active_count != seats) return 0;
    takeaway_towers_reset();
    takeaway_towers_seed = seed;
    takeaway_towers_active_mask = active_mask;
    takeaway_towers_active_count = active_count;
    takeaway_towers_modifier = seed % 2;
    takeaway_towers_max_remove = 2 - seed % 2;
    for (int32_t tower = 0; tower < kTakeawayTowersTowers; ++tower) {
        takeaway_towers_heights[tower] = starting_height(seed, tower);
    }
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        takeaway_towers_active[seat] = takeaway_towers_seat_in_mask(active_mask, seat) ? 1 : 0;
    }
    // The search for the first seat reads the active flags, so they must be filled by now.
    takeaway_towers_current_seat = takeaway_towers_first_seat();
    takeaway_towers_phase = kTaking;
    takeaway_towers_revision = 1;
    return 1;
}

void takeaway_towers_record_response(int32_t seat, int32_t ordinal, int32_t code) {
    takeaway_towers_last_result = code;
    takeaway_towers_response_seat = seat;
    takeaway_towers_response_sequence = ordinal;
    takeaway_towers_response_result = code;
    takeaway_towers_ack_value = guest::checked_get(takeaway_towers_last_processed_sequence, seat);
    takeaway_towers_ack_revision = takeaway_towers_revision;
}

void takeaway_towers_finish(void) {
    int32_t winners = 0;
    // Starting below 0 lets a score of 0 lead. A higher score replaces the mask, an equal one adds
    // its bit: scores 4, 5, 5 for seats 0 to 2 give 1, then 2, then 2 + 4 = 6.
    int32_t best = -1;
    for (int32_t seat = 0; seat <= kLastSeat; ++seat) {
        if (!seat_playing(seat)) continue;
        if (takeaway_towers_scores[seat] > best) {
            best = takeaway_towers_scores[seat];
            winners = takeaway_towers_seat_bit(seat);
        } else if (takeaway_towers_scores[seat] == best) {
            winners += takeaway_towers_seat_bit(seat);
        }
    }
    takeaway_towers_winners_mask = winners;
    takeaway_towers_current_seat = -1;
    takeaway_towers_phase = kFinished;
}

int32_t takeaway_towers_submit(int32_t seat, int32_t ordinal, int32_t tower, int32_t amount) {
    if (!seat_playing(seat)) return answer(seat, ordinal, kNotInGame);
    int32_t last = takeaway_towers_last_processed_sequence[seat];
    // At the largest 32-bit value, last plus one wraps to the smallest; the first test refuses
    // that, so the seat's ordinals end there instead of starting over.
    if (ordinal <= last || ordinal != wrap_add(last, 1)) return answer(seat, ordinal, kOutOfOrder);
    // From here even a refused move uses up its ordinal and raises the revision: after ordinal 5
    // is answered with 9, the seat must send 6.
    takeaway_towers_last_processed_sequence[seat] = ordinal;
    takeaway_towers_revision = wrap_add(takeaway_towers_revision, 1);
    if (takeaway_towers_phase == kFinished) return answer(seat, ordinal, kGameOver);
    if (takeaway_towers_phase != kTaking || seat != takeaway_towers_current_seat) {
        return answer(seat, ordinal, kNotYourTurn);
    }
    // The tower's range is tested before its height is read. An empty tower refuses every amount,
    // as the least is 1, so no take brings a height below 0.
    if (tower < 0 || tower >= kTakeawayTowersTowers || amount < 1 || amount > takeaway_towers_max_remove ||
        amount > takeaway_towers_heights[tower]) {
        return answer(seat, ordinal, kOutOfRange);
    }
    takeaway_towers_heights[tower] -= amount;
    takeaway_towers_scores[seat] = wrap_add(takeaway_towers_scores[seat], amount);
    takeaway_towers_total_removed = wrap_add(takeaway_towers_total_removed, amount);
    takeaway_towers_turn_count = wrap_add(takeaway_towers_turn_count, 1);
    takeaway_towers_last_seat = seat;
    takeaway_towers_last_tower = tower;
    takeaway_towers_last_amount = amount;
    // Each take lowers a height and raises the total by the same amount, so the totals meet when
    // all towers are empty.
    if (takeaway_towers_total_removed == starting_total(takeaway_towers_seed)) {
        takeaway_towers_finish();
    } else {
        takeaway_towers_current_seat = takeaway_towers_next_seat(seat);
    }
    return answer(seat, ordinal, kAccepted);
}

}  // namespace family_games
