// Pantry patterns' rules: start, the seats' turns, the items a choice makes,
// the pattern rule and the final scores.
//
// The next free lane is the move count, read from state; a restored count
// outside the 18 lanes compares with lane reads of 0 and places nothing, and
// a restored seat count of 0 makes the round 0 instead of trapping.
#include "guest/core/checked_division.h"
#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/pantry_patterns.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Runs a turn-taking game that fills one row of lanes from lane 0 up, with its state in globals. A
// start checks its arguments, resets everything and gives the turn to the lowest seat. A submit
// checks seat and sequence, builds an item from seed, lane and choice, compares it with the lane
// before and writes it; the answer is then recorded for the seat. The placement that reaches the
// move limit settles the winners and closes the turn order.
enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

// kNotInGame and kOutOfOrder leave the seat's sequence and the revision alone; the other codes are
// given after both have moved on.
enum Result : int32_t {
    kPlaced = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kDoesNotFit = 7,
    kBadArgument = 8,
    kNotYourTurn = 9,
    kFinishedGame = 12,
};

// With six seats this makes 18 moves, exactly the number of lanes, so a larger value would need
// more lanes too.
constexpr int32_t kItemsPerSeat = 3;

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kPantrySeats;
}

// Choices 3..5 repeat the shape of the lane before.
bool repeats_shape(int32_t choice) {
    return choice >= 3;
}

// Choice 0 is the plain base item, 1 steps the colour, 2 the mark, 3 only repeats the shape, 4
// repeats it and steps the colour, 5 repeats it and steps both.
bool steps_color(int32_t choice) {
    return choice == 1 || choice == 4 || choice == 5;
}

bool steps_mark(int32_t choice) {
    return choice == 2 || choice == 5;
}

// Runs after the action, so the acknowledged sequence and revision are the ones it left behind. If
// a seat's last sequence is 4 and it sends 6, the result is 6 and the ack value stays 4.
void record_response(int32_t seat, int32_t sequence, int32_t result) {
    pantry_patterns_last_result = result;
    pantry_patterns_response_seat = seat;
    pantry_patterns_response_sequence = sequence;
    pantry_patterns_response_result = result;
    // A refused seat can lie outside 0..5 and still gets a response, hence the checked read.
    pantry_patterns_ack_value = guest::checked_get(pantry_patterns_last_processed_sequence, seat);
    pantry_patterns_ack_revision = pantry_patterns_revision;
}

// Every seat with the top score wins.
void finish(void) {
    pantry_patterns_winner_mask = 0;
    // Scores start at 0, so -1 lets a seat without points set the top.
    int32_t top = -1;
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) {
        if (pantry_patterns_seat_in_mask(pantry_patterns_active_mask, seat) && pantry_patterns_scores[seat] > top) {
            top = pantry_patterns_scores[seat];
        }
    }
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) {
        if (pantry_patterns_seat_in_mask(pantry_patterns_active_mask, seat) && pantry_patterns_scores[seat] == top) {
            // Each seat is visited once, so adding bits equals setting them: seats 1 and 3 tied at
            // the top give 2 + 8 = 10.
            pantry_patterns_winner_mask += pantry_patterns_seat_bit(seat);
        }
    }
    pantry_patterns_current_seat = -1;
    pantry_patterns_phase = kFinished;
}

// Submit's checks and placement; the caller records the response.
int32_t apply_submit(int32_t seat, int32_t sequence, int32_t choice, int32_t repair) {
    if (!pantry_patterns_seat_in_mask(pantry_patterns_active_mask, seat)) return kNotInGame;
    int32_t last = pantry_patterns_last_processed_sequence[seat];
    // The first test also keeps last + 1 from overflowing: when last is the largest int32, no
    // sequence gets past it to the sum.
    if (sequence <= last || sequence != last + 1) return kOutOfOrder;

    // From here on the action uses up its sequence, whatever it answers.
    pantry_patterns_last_processed_sequence[seat] = sequence;
    // Refusals below this point also raise the revision, so a view asked for with the older number
    // is turned away as stale.
    pantry_patterns_revision += 1;
    // Must come before the turn test: finish sets the current seat to -1, and a late action would
    // otherwise be told it is not the seat's turn.
    if (pantry_patterns_phase == kFinished) return kFinishedGame;
    if (seat != pantry_patterns_current_seat) return kNotYourTurn;
    if (choice < 0 || choice >= kPantryChoices || repair < 0 || repair > 1) return kBadArgument;

    int32_t p = pantry_patterns_move_count;
    int32_t shape = pantry_patterns_item_shape(p, choice);
    int32_t color = pantry_patterns_item_color(p, choice);
    int32_t mark = pantry_patterns_item_mark(p, choice);
    // Nothing of the board has changed yet, so the same seat keeps the turn and may try another
    // choice under its next sequence.
    if (!pantry_patterns_item_fits(p, shape, color, mark)) return kDoesNotFit;

    guest::checked_set(pantry_patterns_lane_shape, p, shape);
    guest::checked_set(pantry_patterns_lane_color, p, color);
    guest::checked_set(pantry_patterns_lane_mark, p, mark);
    // The plain base item earns 2 points, any altered one 1.
    pantry_patterns_scores[seat] += choice == 0 ? 2 : 1;
    pantry_patterns_last_seat = seat;
    pantry_patterns_last_position = p;
    pantry_patterns_last_choice = choice;
    pantry_patterns_move_count = p + 1;
    // Counts completed rounds: with four seats, the fourth placement has p = 3 and gives 4 / 4 =
    // 1.
    pantry_patterns_round = guest::checked_div(p + 1, pantry_patterns_active_count);
    if (p + 1 < pantry_patterns_max_moves) {
        pantry_patterns_current_seat = pantry_patterns_next_seat(seat);
    } else {
        // The last item's points are already added here, so they count towards the winners.
        finish();
    }
    return kPlaced;
}

}  // namespace

// The range test keeps the shift count within 0..5.
int32_t pantry_patterns_seat_bit(int32_t n) {
    return seat_in_range(n) ? int32_t{1} << n : 0;
}

bool pantry_patterns_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kPantrySeats - 1);
}

int32_t pantry_patterns_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) {
        if (pantry_patterns_seat_in_mask(mask, seat)) count += 1;
    }
    return count;
}

int32_t pantry_patterns_first_seat(void) {
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) {
        if (pantry_patterns_seat_in_mask(pantry_patterns_active_mask, seat)) return seat;
    }
    return -1;
}

// Step 6 comes back to the seat itself, so a lone seat would follow itself. With mask 11 (seats 0,
// 1 and 3), seat 3 tries 4 and 5, then finds 0.
int32_t pantry_patterns_next_seat(int32_t seat) {
    for (int32_t step = 1; step <= kPantrySeats; ++step) {
        int32_t next = (seat + step) % kPantrySeats;
        if (pantry_patterns_seat_in_mask(pantry_patterns_active_mask, next)) return next;
    }
    return -1;
}

int32_t pantry_patterns_base_shape(int32_t p) {
    return (p + pantry_patterns_seed) % 3;
}

// Variant 2 leaves the lane out of colour and mark, so base items there differ from lane to lane
// in shape alone. Seed 8 gives variant 2 and 8 / 3 = 2, so the base colour is 2 in every lane.
int32_t pantry_patterns_base_color(int32_t p) {
    int32_t third = pantry_patterns_seed / 3;
    return pantry_patterns_variant == 2 ? third % 3 : (third + p) % 3;
}

int32_t pantry_patterns_base_mark(int32_t p) {
    int32_t fifth = pantry_patterns_seed / 5;
    return (pantry_patterns_variant == 2 ? fifth % 3 : (fifth + p) % 3) + 1;
}

int32_t pantry_patterns_item_shape(int32_t p, int32_t choice) {
    if (!repeats_shape(choice)) return pantry_patterns_base_shape(p);
    // Lane 0 has no lane before it to copy, so the repeating choices take the shape after the base
    // one.
    if (p == 0) return (pantry_patterns_base_shape(0) + 1) % 3;
    return guest::checked_get(pantry_patterns_lane_shape, int64_t{p} - 1);
}

int32_t pantry_patterns_item_color(int32_t p, int32_t choice) {
    int32_t base = pantry_patterns_base_color(p);
    return steps_color(choice) ? (base + 1) % 3 : base;
}

int32_t pantry_patterns_item_mark(int32_t p, int32_t choice) {
    int32_t base = pantry_patterns_base_mark(p);
    // Marks run 1..3, so the remainder is taken before adding 1: 1 becomes 2, 2 becomes 3 and 3
    // becomes 1.
    return steps_mark(choice) ? base % 3 + 1 : base;
}

bool pantry_patterns_item_fits(int32_t p, int32_t shape, int32_t color, int32_t mark) {
    if (p == 0) return true;
    int32_t before_shape = guest::checked_get(pantry_patterns_lane_shape, int64_t{p} - 1);
    if (pantry_patterns_variant == 0) return shape != before_shape;
    if (pantry_patterns_variant == 1) return shape == pantry_patterns_base_shape(p);
    // With seed 8 and a plain lane 0 (shape 2, colour 2, mark 2), choice 0 at lane 1 gives 0, 2,
    // 2: one change, it fits. Choice 1 gives 0, 0, 2: two changes, refused. Choice 3 gives 2, 2,
    // 2: no change, refused.
    int32_t changed = (shape != before_shape ? 1 : 0) +
                      (color != guest::checked_get(pantry_patterns_lane_color, int64_t{p} - 1) ? 1 : 0) +
                      (mark != guest::checked_get(pantry_patterns_lane_mark, int64_t{p} - 1) ? 1 : 0);
    return changed == 1;
}

int32_t pantry_patterns_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t cooperative) {
    // All checks come before the reset, so a refused start leaves a running game as it was.
    if (seed < 1 || active_mask < 1 || active_mask > 63 || active_count < 2 || active_count > kPantrySeats ||
        active_count != pantry_patterns_count_seats(active_mask)) {
        return 0;
    }
    pantry_patterns_reset();
    pantry_patterns_seed = seed;
    pantry_patterns_variant = seed % 3;
    pantry_patterns_cooperative = cooperative != 0 ? 1 : 0;
    pantry_patterns_active_mask = active_mask;
    pantry_patterns_active_count = active_count;
    pantry_patterns_max_moves = kItemsPerSeat * active_count;
    // Reads the active mask, so it must follow that assignment.
    pantry_patterns_current_seat = pantry_patterns_first_seat();
    pantry_patterns_phase = kPlaying;
    pantry_patterns_revision = 1;
    return 1;
}

int32_t pantry_patterns_submit(int32_t seat, int32_t sequence, int32_t choice, int32_t repair) {
    int32_t result = apply_submit(seat, sequence, choice, repair);
    record_response(seat, sequence, result);
    return result;
}

void pantry_patterns_reset(void) {
    pantry_patterns_phase = kIdle;
    pantry_patterns_seed = 0;
    pantry_patterns_variant = 0;
    pantry_patterns_cooperative = 0;
    pantry_patterns_active_mask = 0;
    pantry_patterns_active_count = 0;
    pantry_patterns_current_seat = -1;
    pantry_patterns_round = 0;
    pantry_patterns_move_count = 0;
    pantry_patterns_max_moves = 0;
    pantry_patterns_repairs = 0;
    pantry_patterns_last_seat = -1;
    pantry_patterns_last_position = -1;
    pantry_patterns_last_choice = -1;
    pantry_patterns_winner_mask = 0;
    pantry_patterns_revision = 0;
    // The result fields rest at a non-zero code because 0 would read as a placed item.
    pantry_patterns_last_result = 7;
    pantry_patterns_response_seat = -1;
    pantry_patterns_response_sequence = 0;
    pantry_patterns_response_result = 7;
    pantry_patterns_ack_value = 0;
    pantry_patterns_ack_revision = 0;
    pantry_patterns_ack_envelope_result = 3;
    pantry_patterns_ack_command_result = 7;
    pantry_patterns_ack_connection = 0;
    pantry_patterns_ack_seat = -1;
    pantry_patterns_ack_sequence = 0;
    pantry_patterns_last_network_result = 0;
    pantry_patterns_snapshot_word_count = 0;
    pantry_patterns_snapshot_hash = 0;
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) {
        pantry_patterns_scores[seat] = 0;
        pantry_patterns_last_processed_sequence[seat] = 0;
        pantry_patterns_connection_for_seat[seat] = -1;
    }
    for (int32_t lane = 0; lane < kPantryLanes; ++lane) {
        // -1 lies outside the shapes, colours and marks a normal game produces, so it cannot be
        // taken for an item.
        pantry_patterns_lane_shape[lane] = -1;
        pantry_patterns_lane_color[lane] = -1;
        pantry_patterns_lane_mark[lane] = -1;
    }
    for (int32_t &word : pantry_patterns_snapshot_words) word = 0;
}

}  // namespace family_games
