// Shape swap's rules: start with the seeded hands, the seats' hidden actions
// and the resolution of each round, the last one with the winners.
//
// The resolution writes the hand slot each seat chose, a value read from
// state: a restored slot outside 0..2 would land in another seat's hand or
// past the hands, so such a slot changes nothing.
#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/shape_swap.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Runs a seeded shape-trading game on the shared shape_swap_shop_* globals. A start checks its
// arguments, resets the state, stores the seed and deals hands worked out from it. A submit that
// passes its checks is parked as a pending action; the one that completes the submitted mask
// resolves the round for all active seats, then moves the round on or picks the winners. The shape
// functions read the stored seed, and the refill also reads the stored round, so both must be
// right before a call.
enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

enum Result : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kAlreadySubmitted = 7,
    kBadAction = 8,
    kBadSlot = 11,
    kGameOver = 12,
};

// Marks an empty seat, slot or connection field; 0 cannot, since seat 0 and slot 0 are real.
constexpr int32_t kNone = -1;
constexpr int32_t kShopPoints = 3;
constexpr int32_t kShapes = 16;

// (sum) mod 16 + 1, the sum wrapped at 32 bits.
int32_t shape_of(int32_t sum) {
    // Sums of zero or more give 1..16: 31 gives 16 and 32 gives 1.
    return sum % kShapes + 1;
}

int32_t seed_times(int32_t factor) {
    return wrap_mul(shape_swap_shop_seed, factor);
}

bool valid_slot(int32_t slot) {
    return slot >= 0 && slot < kShapeSwapSlots;
}

// Hands lie in one flat array, three slots to a seat: seat 4, slot 1 is index 13.
int32_t hand_index(int32_t seat, int32_t slot) {
    return seat * kShapeSwapSlots + slot;
}

// The bit is added, not or-ed, so the test must come first: adding seat 0 again to mask 5 (seats 0
// and 2) would carry to 6 (seats 1 and 2). A seat outside 0..5 has bit 0 and leaves the mask as it
// is.
void add_seat(int32_t &mask, int32_t seat) {
    if (!shape_swap_seat_is_active(mask, seat)) mask += shape_swap_seat_bit(seat);
}

// Every active seat with the top score wins; with no score at all, every
// active seat.
void finish_game(void) {
    // Starts below the 0 that scores are reset to, so a game without points still finds a top
    // score of 0.
    int32_t top = -1;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        if (shape_swap_seat_is_active(shape_swap_shop_active_mask, seat) && shape_swap_shop_scores[seat] > top) {
            top = shape_swap_shop_scores[seat];
        }
    }
    shape_swap_shop_winner_mask = 0;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        if (shape_swap_seat_is_active(shape_swap_shop_active_mask, seat) && shape_swap_shop_scores[seat] == top) {
            add_seat(shape_swap_shop_winner_mask, seat);
        }
    }
    shape_swap_shop_phase = kFinished;
}

// Applies one seat's pending action to its chosen slot.
void resolve_seat(int32_t seat, int32_t wanted, int32_t offer_a, int32_t offer_b) {
    int32_t slot = shape_swap_shop_pending_slot[seat];
    if (!valid_slot(slot)) return;
    int32_t index = hand_index(seat, slot);
    switch (shape_swap_shop_pending_action[seat]) {
        case kShapeTakeA:
            guest::checked_set(shape_swap_shop_hands, index, offer_a);
            add_seat(shape_swap_shop_last_swapped_mask, seat);
            break;
        case kShapeTakeB:
            guest::checked_set(shape_swap_shop_hands, index, offer_b);
            add_seat(shape_swap_shop_last_swapped_mask, seat);
            break;
        case kShapeHandIn:
            // An unwanted shape stays in its slot: no points, no refill and no mask bit, though
            // the seat's action for the round is spent.
            if (guest::checked_get(shape_swap_shop_hands, index) != wanted) break;
            shape_swap_shop_scores[seat] = wrap_add(shape_swap_shop_scores[seat], kShopPoints);
            // The refill reads the stored round, so it relies on resolve_round raising the round
            // only after every seat is done.
            guest::checked_set(shape_swap_shop_hands, index, shape_swap_refill_shape(seat, slot));
            add_seat(shape_swap_shop_last_fulfilled_mask, seat);
            break;
        default:  // keep, or a shape the shop does not want
            break;
    }
}

void resolve_round(void) {
    // Cleared first, so both masks name only the seats that swapped or scored in this round; they
    // then last until the next resolution.
    shape_swap_shop_last_swapped_mask = 0;
    shape_swap_shop_last_fulfilled_mask = 0;
    // The round's shop, fixed before any hand changes.
    int32_t round = shape_swap_shop_round;
    int32_t wanted = shape_swap_wanted_shape(round);
    int32_t offer_a = shape_swap_offer_a_shape(round);
    int32_t offer_b = shape_swap_offer_b_shape(round);
    // Offers are copied, not used up, so several seats can take the same one and no seat's outcome
    // depends on another's.
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        if (shape_swap_seat_is_active(shape_swap_shop_active_mask, seat)) resolve_seat(seat, wanted, offer_a, offer_b);
    }
    shape_swap_shop_round += 1;
    // Rounds run 0, 1, 2, so reaching 3 ends the game. The winners are picked here because the
    // third round's points are now in the scores.
    if (shape_swap_shop_round >= kShapeSwapRounds) finish_game();
    // Empties the mask for the next round; if it stayed full, every seat's next submit would
    // answer 7.
    shape_swap_shop_submitted_mask = 0;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        shape_swap_shop_pending_action[seat] = 0;
        shape_swap_shop_pending_slot[seat] = kNone;
    }
}

// Stores one seat's choice and resolves the round if it was the last one awaited. The first two
// checks leave the ordinal and revision alone; the later ones run after both have moved. Before a
// start the active mask is 0, so every seat gets 3.
int32_t apply_submit(int32_t seat, int32_t ordinal, int32_t action, int32_t slot) {
    if (!shape_swap_seat_is_active(shape_swap_shop_active_mask, seat)) return kNotInGame;
    if (ordinal != shape_swap_shop_last_sequence[seat] + 1) return kOutOfOrder;

    // From here on the action uses up its ordinal, whatever it answers.
    shape_swap_shop_last_sequence[seat] = ordinal;
    // Rises for refused actions too: ordinal 4 with action 9 answers 8, yet the seat's next
    // ordinal must be 5.
    shape_swap_shop_revision += 1;
    if (shape_swap_shop_phase == kFinished) return kGameOver;
    if (shape_swap_seat_is_active(shape_swap_shop_submitted_mask, seat)) return kAlreadySubmitted;
    if (action < kShapeKeep || action > kShapeHandIn) return kBadAction;
    if (!valid_slot(slot)) return kBadSlot;

    shape_swap_shop_pending_action[seat] = action;
    shape_swap_shop_pending_slot[seat] = slot;
    add_seat(shape_swap_shop_submitted_mask, seat);
    shape_swap_shop_last_seat = seat;
    shape_swap_shop_last_action = action;
    shape_swap_shop_last_slot = slot;
    // Only active seats enter the submitted mask, so equality means no seat is still awaited. The
    // choice must be stored before this, as the resolution reads it and then clears it.
    if (shape_swap_shop_submitted_mask == shape_swap_shop_active_mask) resolve_round();
    return kAccepted;
}

}  // namespace

int32_t shape_swap_seat_bit(int32_t seat) {
    return seat >= 0 && seat < kShapeSwapSeats ? int32_t{1} << seat : 0;
}

bool shape_swap_seat_is_active(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kShapeSwapSeats - 1);
}

// Looks at seats 0..5 only: mask 67 counts 2, so the start needs its own limit of 63 on the mask.
int32_t shape_swap_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        if (shape_swap_seat_is_active(mask, seat)) count += 1;
    }
    return count;
}

// With seed 10, seat 1, slot 2 the sum is 70 + 5 + 8 = 83, which gives shape 4.
int32_t shape_swap_start_shape(int32_t seat, int32_t slot) {
    return shape_of(wrap_add(wrap_add(seed_times(7), seat * 5), slot * 3 + 2));
}

// With seed 10, round 0 sums to 13 and wants shape 14; round 1 sums to 18 and wants shape 3.
int32_t shape_swap_wanted_shape(int32_t round) {
    return shape_of(wrap_add(wrap_add(shape_swap_shop_seed, wrap_mul(round, 5)), 3));
}

int32_t shape_swap_offer_a_shape(int32_t round) {
    return shape_of(wrap_add(wrap_add(seed_times(3), wrap_mul(round, 7)), 1));
}

int32_t shape_swap_offer_b_shape(int32_t round) {
    return shape_of(wrap_add(wrap_add(seed_times(5), wrap_mul(round, 3)), 9));
}

int32_t shape_swap_refill_shape(int32_t seat, int32_t slot) {
    int32_t sum = wrap_add(seed_times(11), wrap_mul(shape_swap_shop_round, 5));
    return shape_of(wrap_add(sum, seat * 3 + slot * 7 + 4));
}

int32_t shape_swap_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || active_mask < 1 || active_mask > 63 || active_count < 2 || active_count > kShapeSwapSeats ||
        shape_swap_count_seats(active_mask) != active_count) {
        return 0;
    }
    // Comes after the checks, so a refused start leaves a running game untouched, and before the
    // fields below, which it would wipe.
    shape_swap_reset();
    shape_swap_shop_seed = seed;
    shape_swap_shop_active_mask = active_mask;
    shape_swap_shop_active_count = active_count;
    shape_swap_shop_session_epoch = wrap_add(seed, 30000);
    shape_swap_shop_phase = kPlaying;
    // The view builder refuses a revision below 1, so this lets seats see the game before its
    // first action.
    shape_swap_shop_revision = 1;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        // Seats outside the game keep the 0 shapes left by the reset. Dealing the others reads the
        // seed stored above.
        if (!shape_swap_seat_is_active(active_mask, seat)) continue;
        for (int32_t slot = 0; slot < kShapeSwapSlots; ++slot) {
            shape_swap_shop_hands[hand_index(seat, slot)] = shape_swap_start_shape(seat, slot);
        }
    }
    return 1;
}

int32_t shape_swap_submit(int32_t seat, int32_t ordinal, int32_t action, int32_t slot) {
    // The answer is stored whatever it is; for 3 and 6 it is the only thing that changes.
    int32_t result = apply_submit(seat, ordinal, action, slot);
    shape_swap_shop_last_result = result;
    return result;
}

void shape_swap_reset(void) {
    shape_swap_shop_phase = kIdle;
    shape_swap_shop_seed = 0;
    // With no active seat, every submit answers 3 and every view is refused until the next start.
    shape_swap_shop_active_mask = 0;
    shape_swap_shop_active_count = 0;
    shape_swap_shop_session_epoch = 0;
    shape_swap_shop_round = 0;
    shape_swap_shop_revision = 0;
    shape_swap_shop_submitted_mask = 0;
    shape_swap_shop_last_swapped_mask = 0;
    shape_swap_shop_last_fulfilled_mask = 0;
    shape_swap_shop_winner_mask = 0;
    shape_swap_shop_last_result = 7;
    shape_swap_shop_last_seat = kNone;
    shape_swap_shop_last_action = 0;
    shape_swap_shop_last_slot = kNone;
    for (int32_t &shape : shape_swap_shop_hands) shape = 0;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        shape_swap_shop_scores[seat] = 0;
        shape_swap_shop_pending_action[seat] = 0;
        shape_swap_shop_pending_slot[seat] = kNone;
        shape_swap_shop_last_sequence[seat] = 0;
        shape_swap_shop_connection_for_seat[seat] = kNone;
    }
    for (int32_t &word : shape_swap_shop_snapshot_words) word = 0;
    shape_swap_shop_snapshot_word_count = 0;
    shape_swap_shop_snapshot_hash = 0;

    // The room's acknowledgement and network fields: carried in the state,
    // never read.
    shape_swap_shop_ack_result = 3;
    shape_swap_shop_ack_command_result = 7;
    shape_swap_shop_ack_connection = kNone;
    shape_swap_shop_ack_seat = kNone;
    shape_swap_shop_ack_sequence = 0;
    shape_swap_shop_ack_value = 0;
    shape_swap_shop_ack_revision = 0;
    shape_swap_shop_last_network_result = 0;
}

}  // namespace family_games
