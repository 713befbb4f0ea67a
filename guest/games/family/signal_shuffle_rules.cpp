// Signal shuffle's rules: start, and taking one signal per seat in the open
// round.
//
// The seat checks bound a seat by the seat count, a value from state; a
// restored count above 8 would let a seat past the per-seat arrays, so those
// are read and written through checked access.
#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/signal_shuffle.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Collects at most one signal per seat for an open round, all in the signal_shuffle_* globals. A
// start validates, resets and then fills in the game's identity and seats. A submit supplies the
// game's own ticks and passes through two layers: the outer one checks the seat and the rising
// ordinal, the inner one checks phase, epoch, round, signal, window and seat, then stores the
// signal. The outer layer records the ordinal only once the inner one has accepted.
enum Phase : int32_t { kIdle = 0, kPlaying = 1 };

enum Result : int32_t {
    kAccepted = 0,
    kSeatNotActive = 5,
    kRefused = 6,
    kBadSignal = 8,
    kNotInPlay = 12,
};

bool seat_below_count(int32_t seat) {
    return seat >= 0 && seat < signal_shuffle_active_count;
}

// The caller must name the game's own open tick, and the arrival may be neither before the current
// tick nor past the deadline, which itself still counts. With the reset values (open 0, tick 0,
// deadline 8) arrivals 0..8 pass and 9 fails.
bool arrives_in_window(int32_t open_tick, int32_t arrival_tick) {
    return open_tick == signal_shuffle_round_open_tick && arrival_tick >= open_tick &&
           arrival_tick <= signal_shuffle_deadline_tick && arrival_tick >= signal_shuffle_tick;
}

}  // namespace

int32_t signal_shuffle_seat_bit(int32_t seat) {
    return seat >= 0 && seat < kSignalSeats ? int32_t{1} << seat : 0;
}

bool signal_shuffle_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kSignalSeats - 1);
}

bool signal_shuffle_mask_is_first_seats(int32_t mask, int32_t count) {
    if (count < 2 || count > kSignalSeats || mask < 1) return false;
    // Count 3 needs mask 7; mask 5 has two seats but fails for count 2, which needs 3. The bound
    // on the count above also keeps the shift small.
    return mask == (int32_t{1} << count) - 1;
}

// With seed 7 and round 0 this is 7 rem 2 = 1, while parity b is 8 rem 2 = 0.
int32_t signal_shuffle_parity_a(int32_t round) {
    return (3 * round + signal_shuffle_seed) % 2;
}

int32_t signal_shuffle_parity_b(int32_t round) {
    return (signal_shuffle_seed + 5 * round + 1) % 2;
}

// Comparing with 1 keeps the result to 0 or 1, even where a negative sum has remainder -1.
int32_t signal_shuffle_parity_flag(int32_t round) {
    return (round + signal_shuffle_seed) % 2 == 1 ? 1 : 0;
}

int32_t signal_shuffle_accept_input(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t open_tick,
                                    int32_t arrival_tick) {
    if (signal_shuffle_phase != kPlaying) return kNotInPlay;
    if (epoch != signal_shuffle_epoch || round != signal_shuffle_round || signal < 0 || signal > kSignalHighest) {
        return kBadSignal;
    }
    if (!arrives_in_window(open_tick, arrival_tick)) return kBadSignal;
    // The mask test also limits the seat to 0..7, so the plain array writes below stay in range
    // even if the count is above 8.
    if (!seat_below_count(seat) || !signal_shuffle_seat_in_mask(signal_shuffle_active_mask, seat)) {
        return kSeatNotActive;
    }
    // One signal per seat: a second is refused and the first kept. This also proves the bit clear,
    // so adding it to the mask below cannot carry into another seat's bit.
    if (signal_shuffle_seat_in_mask(signal_shuffle_submitted_mask, seat)) return kRefused;

    signal_shuffle_input[seat] = signal;
    signal_shuffle_last_input[seat] = signal;
    signal_shuffle_arrival_tick[seat] = arrival_tick;
    signal_shuffle_submitted_mask += signal_shuffle_seat_bit(seat);
    // Counts accepted signals only; a start leaves it at 0.
    signal_shuffle_revision += 1;
    return kAccepted;
}

int32_t signal_shuffle_submit_at(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal,
                                 int32_t open_tick, int32_t arrival_tick) {
    // Must come before the ordinal is read, since the seat indexes that array. A seat past the
    // count answers 6 here, but 5 when accept_input is called directly.
    if (!seat_below_count(seat)) return kRefused;
    // Ordinals must rise; gaps are allowed.
    if (guest::checked_get(signal_shuffle_last_processed_sequence, seat) >= ordinal) return kRefused;
    int32_t result = signal_shuffle_accept_input(epoch, round, seat, signal, open_tick, arrival_tick);
    // A refused signal does not use up its ordinal, so the seat can send again with the same one.
    // After ordinal 5 is accepted, 5 and below are refused and 9 is fine.
    if (result == kAccepted) guest::checked_set(signal_shuffle_last_processed_sequence, seat, ordinal);
    return result;
}

int32_t signal_shuffle_submit(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal) {
    return signal_shuffle_submit_at(epoch, round, seat, signal, ordinal, signal_shuffle_round_open_tick,
                                    signal_shuffle_tick);
}

int32_t signal_shuffle_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch,
                             int32_t accessibility) {
    if (seed < 1 || epoch < 1 || !signal_shuffle_mask_is_first_seats(active_mask, active_count)) return 0;
    // Runs only once the arguments have passed, so a refused start keeps the old game. It also
    // sets the round, ticks and deadline the new game opens with.
    signal_shuffle_reset();
    signal_shuffle_seed = seed;
    signal_shuffle_active_mask = active_mask;
    signal_shuffle_active_count = active_count;
    signal_shuffle_epoch = epoch;
    // Any non-zero value is stored as 1.
    signal_shuffle_accessibility_mode = accessibility != 0 ? 1 : 0;
    signal_shuffle_phase = kPlaying;
    return 1;
}

void signal_shuffle_reset(void) {
    signal_shuffle_phase = kIdle;
    signal_shuffle_seed = 0;
    signal_shuffle_active_mask = 0;
    signal_shuffle_active_count = 0;
    signal_shuffle_epoch = 0;
    signal_shuffle_accessibility_mode = 0;
    signal_shuffle_round = 0;
    signal_shuffle_tick = 0;
    signal_shuffle_round_open_tick = 0;
    // With the open tick at 0, this makes the window nine ticks long, 0 to 8 inclusive.
    signal_shuffle_deadline_tick = 8;
    signal_shuffle_submitted_mask = 0;
    signal_shuffle_winner_mask = 0;
    signal_shuffle_revision = 0;
    signal_shuffle_snapshot_word_count = 0;
    signal_shuffle_snapshot_hash = 0;
    signal_shuffle_network_last_result = 0;
    signal_shuffle_network_last_connection = 0;
    signal_shuffle_network_response_seat = -1;
    signal_shuffle_network_response_sequence = 0;
    signal_shuffle_network_response_result = 7;
    signal_shuffle_network_ack = 0;
    signal_shuffle_network_ack_revision = 0;
    signal_shuffle_guest_received_mask = 0;
    signal_shuffle_guest_staging_received_mask = 0;
    signal_shuffle_guest_complete = 0;
    signal_shuffle_guest_result = 0;
    signal_shuffle_guest_viewer = -1;
    signal_shuffle_guest_revision = 0;
    signal_shuffle_guest_hash = 0;
    signal_shuffle_guest_epoch = 0;
    signal_shuffle_guest_staging_revision = 0;
    signal_shuffle_guest_staging_hash = 0;
    for (int32_t seat = 0; seat < kSignalSeats; ++seat) {
        // -1 means nothing sent, because 0 is a valid signal and a valid tick.
        signal_shuffle_input[seat] = -1;
        signal_shuffle_last_input[seat] = -1;
        signal_shuffle_arrival_tick[seat] = -1;
        // The first ordinal a seat sends must therefore be 1 or higher.
        signal_shuffle_last_processed_sequence[seat] = 0;
        signal_shuffle_score[seat] = 0;
        signal_shuffle_connection_for_seat[seat] = 0;
    }
    for (int32_t &word : signal_shuffle_snapshot_words) word = 0;
    for (int32_t &word : signal_shuffle_guest_words) word = 0;
    for (int32_t &word : signal_shuffle_guest_staging_words) word = 0;
}

}  // namespace family_games
