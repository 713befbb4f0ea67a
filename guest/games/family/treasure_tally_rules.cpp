// Treasure tally's rules: start, the seats' hidden choices and the
// resolution of each expedition, the last one with the final scores.
#include "guest/games/family/family_arith.h"
#include "guest/games/family/treasure_tally.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Plays three rounds of simultaneous choices on the shared treasure_tally_* globals. The start
// validates, resets and sets up the game; a submit goes through apply_submit, which stores the
// seat's choice until the pending mask equals the active mask. The last choice then runs
// resolve_expedition, which settles all seats and either opens the next expedition or calls
// finish_game. Rewards and hazards are computed from the seat, the seed and the current
// expedition, so they must be read before the expedition number moves on.
enum Phase : int32_t { kIdle = 0, kPlaying = 1, kOver = 2 };

enum Result : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kAlreadyChosen = 7,
    kBadChoice = 8,
    kGameOver = 12,
};

// Adds the seat to a mask that does not hold it yet.
void add_seat(int32_t &mask, int32_t seat) {
    // Adding a bit that is already set would carry into the next seat: 2 + 2 = 4 turns seat 1 into
    // seat 2.
    if (!treasure_tally_seat_in_mask(mask, seat)) mask += treasure_tally_seat_bit(seat);
}

// The last expedition is over: cargo goes into the scores and every active
// seat with the top score wins.
void finish_game(void) {
    // Below 0, so that a best score of 0 still wins. The top must be known over all seats before
    // the second loop compares.
    int32_t top = -1;
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        if (!treasure_tally_seat_in_mask(treasure_tally_active_mask, seat)) continue;
        treasure_tally_scores[seat] += treasure_tally_cargo[seat];
        treasure_tally_cargo[seat] = 0;
        if (treasure_tally_scores[seat] > top) top = treasure_tally_scores[seat];
    }
    treasure_tally_winner_mask = 0;
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        if (treasure_tally_seat_in_mask(treasure_tally_active_mask, seat) && treasure_tally_scores[seat] == top) {
            add_seat(treasure_tally_winner_mask, seat);
        }
    }
    treasure_tally_phase = kOver;
    treasure_tally_expedition = kTreasureExpeditions;
}

// Applies every active seat's choice of the current expedition at once.
void resolve_expedition(void) {
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        if (!treasure_tally_seat_in_mask(treasure_tally_active_mask, seat)) continue;
        int32_t choice = treasure_tally_pending_choice[seat];
        if (choice == kTreasureBank) {
            treasure_tally_scores[seat] += treasure_tally_cargo[seat];
            treasure_tally_cargo[seat] = 0;
            add_seat(treasure_tally_banked_mask, seat);
        } else if (choice == kTreasureRiskyDig && treasure_tally_hazard_strikes(seat) == 1) {
            treasure_tally_cargo[seat] = 0;
        } else {
            treasure_tally_cargo[seat] += treasure_tally_dig_reward(seat, choice);
        }
    }
    // Expeditions count 0, 1, 2: after the last, 2 + 1 reaches 3 and the game ends. That path
    // leaves the banked mask, so it still names who banked in the last expedition.
    if (treasure_tally_expedition + 1 >= kTreasureExpeditions) {
        finish_game();
    } else {
        treasure_tally_expedition += 1;
        treasure_tally_banked_mask = 0;
    }
    treasure_tally_pending_mask = 0;
    for (int32_t &choice : treasure_tally_pending_choice) choice = 0;
}

int32_t apply_submit(int32_t seat, int32_t ordinal, int32_t choice) {
    // These first two refusals leave the ordinal and the revision alone. After a reset the active
    // mask is 0, so every seat gets kNotInGame.
    if (!treasure_tally_seat_in_mask(treasure_tally_active_mask, seat)) return kNotInGame;
    if (ordinal != treasure_tally_last_sequence[seat] + 1) return kOutOfOrder;

    // From here on the action uses up its ordinal, whatever it answers.
    treasure_tally_last_sequence[seat] = ordinal;
    treasure_tally_revision += 1;
    if (treasure_tally_phase == kOver) return kGameOver;
    if (treasure_tally_seat_in_mask(treasure_tally_pending_mask, seat)) return kAlreadyChosen;
    if (choice < kTreasureBank || choice > kTreasureRiskyDig) return kBadChoice;

    treasure_tally_pending_choice[seat] = choice;
    add_seat(treasure_tally_pending_mask, seat);
    treasure_tally_last_seat = seat;
    treasure_tally_last_choice = choice;
    // Worked out before resolve_expedition may move the expedition on. A struck risky dig still
    // notes the reward it would have brought; the hazard field tells the two apart.
    treasure_tally_last_reward = treasure_tally_dig_reward(seat, choice);
    treasure_tally_last_hazard = choice == kTreasureRiskyDig ? treasure_tally_hazard_strikes(seat) : 0;
    // Only active seats get this far, so the masks meet when all have chosen: with active mask 5,
    // seat 0 makes 1 and seat 2 makes 5.
    if (treasure_tally_pending_mask == treasure_tally_active_mask) resolve_expedition();
    return kAccepted;
}

}  // namespace

int32_t treasure_tally_seat_bit(int32_t seat) {
    return seat >= 0 && seat < kTreasureSeats ? int32_t{1} << seat : 0;
}

bool treasure_tally_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kTreasureSeats - 1);
}

int32_t treasure_tally_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        if (treasure_tally_seat_in_mask(mask, seat)) count += 1;
    }
    return count;
}

int32_t treasure_tally_dig_reward(int32_t seat, int32_t choice) {
    int32_t expedition = treasure_tally_expedition;
    // With seed 10, seat 1 and expedition 1, a safe dig gives 12 % 2 + 1 = 1 and a risky dig 13 %
    // 4 + 2 = 3.
    if (choice == kTreasureSafeDig) return (seat + treasure_tally_seed + expedition) % 2 + 1;
    if (choice == kTreasureRiskyDig) return (seat + treasure_tally_seed + 2 * expedition) % 4 + 2;
    return 0;
}

int32_t treasure_tally_hazard_strikes(int32_t seat) {
    // The sum grows by one per seat, so one seat in four is struck. Seed 10 has variant 1:
    // expedition 0 strikes seats 1 and 5 (sums 12 and 16), expedition 1 seats 2 and 6.
    int32_t sum = seat + treasure_tally_seed + treasure_tally_variant + 3 * treasure_tally_expedition;
    return sum % 4 == 0 ? 1 : 0;
}

int32_t treasure_tally_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || active_mask < 1 || active_mask > 255 || active_count < 2 || active_count > kTreasureSeats ||
        treasure_tally_count_seats(active_mask) != active_count) {
        return 0;
    }
    // Runs after the checks, so a refused start changes nothing. It also supplies the zero
    // expedition, scores, cargo and ordinals that are not set below, so each seat's first ordinal
    // is 1.
    treasure_tally_reset();
    treasure_tally_seed = seed;
    treasure_tally_variant = seed % 3;
    treasure_tally_active_mask = active_mask;
    treasure_tally_active_count = active_count;
    treasure_tally_session_epoch = seed + 25000;
    treasure_tally_phase = kPlaying;
    // The view refuses a revision below 1, so this makes it available right after the start.
    treasure_tally_revision = 1;
    return 1;
}

int32_t treasure_tally_submit(int32_t seat, int32_t ordinal, int32_t choice) {
    int32_t result = apply_submit(seat, ordinal, choice);
    treasure_tally_last_result = result;
    return result;
}

void treasure_tally_reset(void) {
    treasure_tally_phase = kIdle;
    treasure_tally_seed = 0;
    treasure_tally_variant = 0;
    treasure_tally_active_mask = 0;
    treasure_tally_active_count = 0;
    treasure_tally_session_epoch = 0;
    treasure_tally_expedition = 0;
    treasure_tally_pending_mask = 0;
    treasure_tally_banked_mask = 0;
    treasure_tally_revision = 0;
    treasure_tally_winner_mask = 0;
    treasure_tally_last_result = 7;
    treasure_tally_last_seat = -1;
    treasure_tally_last_choice = 0;
    treasure_tally_last_reward = 0;
    treasure_tally_last_hazard = 0;
    treasure_tally_ack_result = 3;
    treasure_tally_ack_command_result = 7;
    treasure_tally_ack_connection = -1;
    treasure_tally_ack_seat = -1;
    treasure_tally_ack_sequence = 0;
    treasure_tally_ack_value = 0;
    treasure_tally_ack_revision = 0;
    treasure_tally_last_network_result = 0;
    treasure_tally_snapshot_word_count = 0;
    treasure_tally_snapshot_hash = 0;
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        treasure_tally_pending_choice[seat] = 0;
        treasure_tally_cargo[seat] = 0;
        treasure_tally_scores[seat] = 0;
        treasure_tally_last_sequence[seat] = 0;
        treasure_tally_connection_for_seat[seat] = -1;
    }
    for (int32_t &word : treasure_tally_snapshot_words) word = 0;
}

}  // namespace family_games
