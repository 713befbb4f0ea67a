// Riverstep rescue's rules: start, the seats' steps, braces and rotates in
// turn, and the end check after every accepted action.
#include "guest/games/family/family_arith.h"
#include "guest/games/family/riverstep_rescue.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Plays a cooperative round over shared globals: a start derives layout, stability and budget from
// the seed and seat count, and submits change them one action at a time. A submit checks seat and
// ordinal, then phase and turn, then hands the action to the step, brace or rotate rule. A refused
// action leaves budget, turn and the last-action fields alone; an accepted one spends budget, then
// the end check sets the phase, which decides whether there is a next turn. The layout is common
// to the table, so one seat's rotate changes the routes for the others.
enum Phase : int32_t { kIdle = 0, kPlaying = 1, kRescued = 2, kFailed = 3 };

enum Result : int32_t {
    kAccepted = 0,
    kNotInGame = 3,
    kOutOfOrder = 6,
    kNoStability = 7,
    kNotAllowed = 8,
    kNotYourTurn = 9,
    kNotInPlay = 12,
    kBadStep = 13,
};

constexpr int32_t kNone = -1;
constexpr int32_t kLayouts = 3;
constexpr int32_t kMaxStability = 3;
constexpr int32_t kBraceTokens = 2;
constexpr int32_t kBraceGain = 2;
constexpr int32_t kRotateTokens = 1;

// Reachable positions per layout (columns) and position 0..4 (rows), bit t
// for position t. Layout 0 is a line of single steps; layouts 1 and 2 hold
// one-way links.
constexpr int32_t kStepMask[5][kLayouts] = {
    {2, 6, 4}, {5, 9, 12}, {10, 9, 19}, {20, 22, 20}, {8, 10, 12},
};

bool can_step(int32_t seat, int32_t target) {
    if (riverstep_rescue_seat_in_mask(riverstep_rescue_active_mask, seat) == 0) return false;
    // The power of two is 0 for a target outside 0..5, so this bound also keeps the division below
    // from dividing by zero.
    if (target < 0 || target > kRiverstepGoal) return false;
    int32_t position = riverstep_rescue_position[seat];
    if (target == position) return false;
    // Dividing by 2^target moves its bit to the end. In layout 1 from position 1 the mask is 9:
    // target 3 gives 9 / 8 = 1, allowed; target 2 gives 9 / 4 = 2, even, so refused.
    return (riverstep_rescue_step_mask(riverstep_rescue_layout, position) / riverstep_rescue_pow2(target)) % 2 == 1;
}

bool all_at_goal(void) {
    // An empty mask would pass, but a submit gets here only for a seat in the mask.
    for (int32_t seat = 0; seat < kRiverstepSeats; ++seat) {
        if (riverstep_rescue_seat_in_mask(riverstep_rescue_active_mask, seat) == 1 &&
            riverstep_rescue_position[seat] != kRiverstepGoal) {
            return false;
        }
    }
    return true;
}

// A rescue is tested first, so the action that brings the last seat home
// wins even when it spends the last of the budget.
void check_end(void) {
    if (all_at_goal()) {
        riverstep_rescue_phase = kRescued;
        riverstep_rescue_winner_mask = riverstep_rescue_active_mask;
    } else if (riverstep_rescue_budget < 1) {
        riverstep_rescue_phase = kFailed;
        riverstep_rescue_winner_mask = 0;
    }
}

int32_t step(int32_t seat, int32_t target) {
    // The route is tested first, so at stability 0 a step off the route answers 13 and one on it
    // answers 7, backward steps included.
    if (!can_step(seat, target)) return kBadStep;
    if (riverstep_rescue_stability < 1) return kNoStability;
    int32_t old_position = riverstep_rescue_position[seat];
    // The jump that uses the last stability still lands: from stability 1, a move from 0 to 2
    // leaves 0, and then only a brace lets seats step again.
    riverstep_rescue_position[seat] = target;
    // Only a forward jump costs stability; steps back are free however far.
    if (target - old_position >= 2) riverstep_rescue_stability -= 1;
    return kAccepted;
}

int32_t brace(int32_t target) {
    if (target != 0 || riverstep_rescue_brace_tokens < 1) return kNotAllowed;
    // Refusing at the maximum keeps a token from being spent for nothing.
    if (riverstep_rescue_stability >= riverstep_rescue_max_stability) return kNotAllowed;
    riverstep_rescue_brace_tokens -= 1;
    // At stability 2 of 3 the gain reaches 4 and is cut back to 3, so part of it is lost.
    riverstep_rescue_stability += kBraceGain;
    if (riverstep_rescue_stability > riverstep_rescue_max_stability) {
        riverstep_rescue_stability = riverstep_rescue_max_stability;
    }
    return kAccepted;
}

int32_t rotate(int32_t target) {
    if (target != 0 || riverstep_rescue_rotate_tokens < 1) return kNotAllowed;
    riverstep_rescue_rotate_tokens -= 1;
    riverstep_rescue_route_rotation += 1;
    // Layout 2 goes on to 0. Positions stay, so a seat next steps from where it stands under the
    // new column.
    riverstep_rescue_layout = (riverstep_rescue_layout + 1) % kLayouts;
    return kAccepted;
}

int32_t apply_submit(int32_t seat, int32_t ordinal, int32_t kind, int32_t target) {
    if (riverstep_rescue_seat_in_mask(riverstep_rescue_active_mask, seat) == 0) return kNotInGame;
    // The seat test above has kept the index within 0..5. A repeated ordinal or a gap is refused
    // before the revision moves.
    if (ordinal != riverstep_rescue_last_sequence[seat] + 1) return kOutOfOrder;

    // From here on the action uses up its ordinal, whatever it answers.
    riverstep_rescue_last_sequence[seat] = ordinal;
    riverstep_rescue_revision += 1;
    if (riverstep_rescue_phase != kPlaying) return kNotInPlay;
    if (seat != riverstep_rescue_turn_seat) return kNotYourTurn;

    // An unknown kind keeps this answer.
    int32_t result = kNotAllowed;
    if (kind == kRiverstepStep) {
        result = step(seat, target);
    } else if (kind == kRiverstepBrace) {
        result = brace(target);
    } else if (kind == kRiverstepRotate) {
        result = rotate(target);
    }
    // A refusal keeps the turn with the seat, which must try again under its next ordinal.
    if (result != kAccepted) return result;

    riverstep_rescue_budget -= 1;
    riverstep_rescue_last_seat = seat;
    riverstep_rescue_last_action = kind;
    riverstep_rescue_last_target = target;
    check_end();
    // Must follow the end check: a round that has just ended has no turn seat.
    riverstep_rescue_turn_seat = riverstep_rescue_phase == kPlaying ? riverstep_rescue_next_seat(seat) : kNone;
    return kAccepted;
}

}  // namespace

int32_t riverstep_rescue_pow2(int32_t n) {
    return n >= 0 && n < kRiverstepSeats ? int32_t{1} << n : 0;
}

int32_t riverstep_rescue_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kRiverstepSeats - 1) ? 1 : 0;
}

int32_t riverstep_rescue_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kRiverstepSeats; ++seat) count += riverstep_rescue_seat_in_mask(mask, seat);
    return count;
}

int32_t riverstep_rescue_step_mask(int32_t layout, int32_t position) {
    int32_t column = layout == 0 || layout == 1 ? layout : 2;
    int32_t row = position >= 0 && position <= 3 ? position : 4;
    return kStepMask[row][column];
}

// From -1 the first try is 6 % 6 = 0, so a start gets the lowest seat; from 5 it is 12 % 6 = 0.
// The sixth try is the seat itself, which keeps the turn if no other seat is in the mask.
int32_t riverstep_rescue_next_seat(int32_t seat) {
    for (int32_t i = 1; i <= kRiverstepSeats; ++i) {
        int32_t next = (seat + i + kRiverstepSeats) % kRiverstepSeats;
        if (riverstep_rescue_seat_in_mask(riverstep_rescue_active_mask, next) == 1) return next;
    }
    return kNone;
}

int32_t riverstep_rescue_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    // Bits past seat 5 are not counted, so the mask needs its own upper bound.
    if (seed < 1 || active_mask < 1 || active_mask > 63 || active_count < 2 || active_count > kRiverstepSeats ||
        riverstep_rescue_count_seats(active_mask) != active_count) {
        return 0;
    }
    riverstep_rescue_reset();
    riverstep_rescue_seed = seed;
    riverstep_rescue_active_mask = active_mask;
    riverstep_rescue_active_count = active_count;
    riverstep_rescue_layout = seed % kLayouts;
    riverstep_rescue_route_rotation = 0;
    riverstep_rescue_phase = kPlaying;
    // Two seats get 14 actions and six get 34.
    riverstep_rescue_budget = 5 * active_count + 4;
    riverstep_rescue_max_budget = riverstep_rescue_budget;
    riverstep_rescue_max_stability = kMaxStability;
    // Even seeds start at 2 and odd ones at 3, so the maximum is not exceeded. Seed 7 gives layout
    // 1 and stability 3.
    riverstep_rescue_stability = seed % 2 + 2;
    riverstep_rescue_brace_tokens = kBraceTokens;
    riverstep_rescue_rotate_tokens = kRotateTokens;
    riverstep_rescue_revision = 1;
    // Every seat stands on position 0 since the reset.
    riverstep_rescue_turn_seat = riverstep_rescue_next_seat(kNone);
    return 1;
}

int32_t riverstep_rescue_submit(int32_t seat, int32_t ordinal, int32_t kind, int32_t target) {
    int32_t result = apply_submit(seat, ordinal, kind, target);
    // Refusals are recorded here too, unlike the last seat, kind and target.
    riverstep_rescue_last_result = result;
    return result;
}

void riverstep_rescue_reset(void) {
    riverstep_rescue_phase = kIdle;
    riverstep_rescue_seed = 0;
    riverstep_rescue_active_mask = 0;
    riverstep_rescue_active_count = 0;
    riverstep_rescue_layout = 0;
    riverstep_rescue_route_rotation = 0;
    riverstep_rescue_turn_seat = kNone;
    riverstep_rescue_budget = 0;
    riverstep_rescue_max_budget = 0;
    riverstep_rescue_stability = 0;
    riverstep_rescue_max_stability = 0;
    riverstep_rescue_brace_tokens = 0;
    riverstep_rescue_rotate_tokens = 0;
    riverstep_rescue_revision = 0;
    riverstep_rescue_winner_mask = 0;
    riverstep_rescue_last_result = 7;
    riverstep_rescue_last_seat = kNone;
    riverstep_rescue_last_action = 0;
    riverstep_rescue_last_target = kNone;
    riverstep_rescue_snapshot_word_count = 0;
    riverstep_rescue_snapshot_hash = 0;
    for (int32_t seat = 0; seat < kRiverstepSeats; ++seat) {
        riverstep_rescue_position[seat] = 0;
        riverstep_rescue_last_sequence[seat] = 0;
        riverstep_rescue_connection_for_seat[seat] = kNone;
    }
    for (int32_t &word : riverstep_rescue_snapshot_words) word = 0;

    // The room's acknowledgement and network fields: carried in the state,
    // never read.
    riverstep_rescue_ack_result = 3;
    riverstep_rescue_ack_command_result = 7;
    riverstep_rescue_ack_connection = kNone;
    riverstep_rescue_ack_seat = kNone;
    riverstep_rescue_ack_sequence = 0;
    riverstep_rescue_ack_value = 0;
    riverstep_rescue_ack_revision = 0;
    riverstep_rescue_last_network_result = 0;
}

}  // namespace family_games
