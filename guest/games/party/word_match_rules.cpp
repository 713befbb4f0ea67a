// Word match's rules: the seeded prompt order and per-round word order, the
// pick with its checks, the reveal and its scoring, the round clock (pick
// timer, then reveal timer) and the end of the game, where every seat with
// the highest total wins. A seat whose phone is gone holds nobody up: the
// round ends once every connected player has picked, and fewer than two
// connected players end the game after the round's reveal.
#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace party_games {

namespace {

enum Phase : int32_t { kNoGame = 0, kPicking = 1, kRevealing = 2, kFinished = 3 };

enum Result : int32_t {
    kAccepted = 0,
    kNotPlaying = 3,
    kAlreadyPicked = 6,
    kBadSlot = 11,
    kNotPicking = 12,
};

constexpr int32_t kSeats = 8;
constexpr int32_t kTicksPerSecond = 60;
// A single clock call counts at most a minute, however long the gap was.
constexpr int32_t kMaxTicksPerCall = 3600;
constexpr int32_t kLastIdentity = 2147483646;

bool seat_plays(int32_t seat) {
    return seat >= 0 && seat < kSeats && word_match_active[seat] != 0;
}

bool seat_picked(int32_t seat) {
    return word_match_mask_has_seat(word_match_submitted_mask, seat) != 0;
}

int32_t mask_seat_count(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) count += word_match_mask_has_seat(mask, seat);
    return count;
}

// The playing seats whose phones are there (the host and a practice bot
// always are).
int32_t present_mask(void) {
    return word_match_active_mask & ~word_match_away_mask();
}

// Every player still connected has picked; the round waits for no phone
// that is gone.
bool every_connected_pick_in(void) {
    return (present_mask() & ~word_match_submitted_mask) == 0;
}

// Matching needs someone to match: one connected player left cannot play on.
bool too_few_connected(void) {
    return mask_seat_count(present_mask()) < 2;
}

// One second of the clock; true when it changed something.
bool tick_one_second(void) {
    if (word_match_phase == kPicking) {
        if (word_match_remaining_seconds <= 0) return false;
        word_match_remaining_seconds -= 1;
        if (word_match_remaining_seconds == 0) word_match_reveal();
        return true;
    }
    if (word_match_phase == kRevealing) {
        if (word_match_reveal_seconds <= 0) return false;
        word_match_reveal_seconds -= 1;
        if (word_match_reveal_seconds > 0) return true;
        if (word_match_round_index >= kWordMatchRounds - 1 || too_few_connected()) {
            word_match_finish();
        } else {
            word_match_round_index += 1;
            word_match_begin_round();
        }
        return true;
    }
    return false;
}

}  // namespace

int32_t word_match_pow2(int32_t n) {
    return n >= 0 && n <= 30 ? int32_t{1} << n : 0;
}

// The room's seats decide: a playing seat held for a phone that has gone.
int32_t word_match_away_mask(void) {
    return shell::session_gone_among(word_match_active_mask);
}

int32_t word_match_away_word(void) {
    return shell::session_away_word(word_match_active_mask);
}

// The generator's state is kept whole; a value is its magnitude (0 for the
// one state whose magnitude does not fit) taken mod n.
int32_t word_match_random_below(int32_t n) {
    if (n <= 0) return 0;
    uint32_t state = static_cast<uint32_t>(word_match_rng) * 1103515245u + 12345u;
    word_match_rng = static_cast<int32_t>(state);
    uint32_t magnitude = state == 0x80000000u ? 0u : (state & 0x80000000u) != 0 ? 0u - state : state;
    return static_cast<int32_t>(magnitude % static_cast<uint32_t>(n));
}

void word_match_shuffle_prompts(void) {
    for (int32_t i = kWordMatchPrompts - 1; i >= 1; --i) {
        int32_t j = word_match_random_below(i + 1);
        int32_t prompt = word_match_prompt_order[i];
        word_match_prompt_order[i] = word_match_prompt_order[j];
        word_match_prompt_order[j] = prompt;
    }
}

// Wrapping arithmetic and a non-negative remainder, so a restored state
// holding any prompt or rotation still gives a defined id.
int32_t word_match_choice_id(int32_t slot) {
    if (slot < 0 || slot >= kWordMatchSlots) return 0;
    int32_t position = (slot + word_match_choice_rotation % kWordMatchSlots + kWordMatchSlots) % kWordMatchSlots;
    uint32_t id = static_cast<uint32_t>(word_match_prompt_id) * kWordMatchSlots + static_cast<uint32_t>(position) + 1u;
    return static_cast<int32_t>(id);
}

void word_match_reset(void) {
    word_match_phase = kNoGame;
    word_match_active_mask = 0;
    word_match_active_count = 0;
    word_match_seed = 0;
    word_match_rng = 0;
    word_match_round_index = 0;
    word_match_prompt_id = -1;
    word_match_choice_rotation = 0;
    word_match_remaining_seconds = 0;
    word_match_reveal_seconds = 0;
    word_match_tick_accumulator = 0;
    word_match_submitted_mask = 0;
    word_match_submitted_count = 0;
    word_match_winners_mask = 0;
    word_match_reset_identity = 0;
    word_match_reveal_sequence = 0;
    word_match_last_reveal_round = 0;
    word_match_last_reveal_submitted_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        word_match_active[seat] = 0;
        word_match_locked_choice[seat] = -1;
        word_match_revealed_choice[seat] = -1;
        word_match_scores[seat] = 0;
        word_match_last_reveal_words[seat] = -1;
    }
    for (int32_t i = 0; i < kWordMatchPrompts; ++i) word_match_prompt_order[i] = i;
    // The choice counts stay: the next reveal counts them afresh.
    for (int32_t &word : word_match_snapshot_words) word = 0;
    word_match_snapshot_word_count = 0;
}

int32_t word_match_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || static_cast<uint32_t>(active_mask) > 255u) return 0;
    if (active_count < 2 || active_count > kSeats) return 0;
    if (active_count != mask_seat_count(active_mask)) return 0;
    int32_t identity = word_match_reset_identity;
    word_match_reset();
    word_match_reset_identity = identity > kLastIdentity ? 1 : identity + 1;
    word_match_seed = seed;
    word_match_rng = seed;
    word_match_active_mask = active_mask;
    word_match_active_count = active_count;
    for (int32_t seat = 0; seat < kSeats; ++seat) word_match_active[seat] = word_match_mask_has_seat(active_mask, seat);
    word_match_shuffle_prompts();
    word_match_round_index = 0;
    word_match_begin_round();
    return 1;
}

void word_match_begin_round(void) {
    // A restored state may hold any round index; an out-of-range one reads prompt 0.
    word_match_prompt_id = guest::checked_get(word_match_prompt_order, word_match_round_index);
    word_match_choice_rotation = word_match_random_below(kWordMatchSlots);
    word_match_remaining_seconds = kWordMatchPickSeconds;
    word_match_tick_accumulator = 0;
    word_match_submitted_mask = 0;
    word_match_submitted_count = 0;
    word_match_reveal_seconds = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        word_match_locked_choice[seat] = -1;
        word_match_revealed_choice[seat] = -1;
    }
    word_match_phase = kPicking;
}

int32_t word_match_submit(int32_t seat, int32_t slot) {
    if (word_match_phase != kPicking) return kNotPicking;
    if (!seat_plays(seat)) return kNotPlaying;
    if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(kWordMatchSlots)) return kBadSlot;
    if (seat_picked(seat)) return kAlreadyPicked;
    word_match_locked_choice[seat] = slot;
    word_match_submitted_mask |= word_match_pow2(seat);
    word_match_submitted_count += 1;
    if (every_connected_pick_in()) word_match_reveal();
    return kAccepted;
}

// A phone leaving may end the round: it was the last pick waited for, or it
// leaves a single connected player, whose round is revealed on the picks in
// (the game then ends after the reveal).
void word_match_seat_left(int32_t seat) {
    if (word_match_phase != kPicking || !seat_plays(seat)) return;
    if (every_connected_pick_in() || too_few_connected()) word_match_reveal();
}

void word_match_reveal(void) {
    for (int32_t &count : word_match_choice_counts) count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t slot = word_match_locked_choice[seat];
        if (!seat_plays(seat) || !guest::index_in_range(word_match_choice_counts, slot)) continue;
        word_match_choice_counts[slot] += 1;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        int32_t slot = word_match_locked_choice[seat];
        if (!guest::index_in_range(word_match_choice_counts, slot)) {
            word_match_revealed_choice[seat] = -1;
            continue;
        }
        word_match_revealed_choice[seat] = word_match_choice_id(slot);
        // One point for every other seat with the same word.
        word_match_scores[seat] += word_match_choice_counts[slot] - 1;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) word_match_last_reveal_words[seat] = word_match_revealed_choice[seat];
    word_match_reveal_sequence += 1;
    word_match_last_reveal_round = word_match_round_index + 1;
    word_match_last_reveal_submitted_mask = word_match_submitted_mask;
    word_match_phase = kRevealing;
    word_match_remaining_seconds = 0;
    word_match_reveal_seconds = kWordMatchRevealSeconds;
    // The tick accumulator runs on, so the first reveal second is the rest
    // of the second the reveal came in.
}

int32_t word_match_advance_clock(int32_t ticks, int32_t hold) {
    if (hold != 0 || ticks < 1) return 0;
    if (word_match_phase != kPicking && word_match_phase != kRevealing) return 0;
    // A restored accumulator may hold anything: only 0..59 is taken.
    int32_t carried = word_match_tick_accumulator >= 0 && word_match_tick_accumulator < kTicksPerSecond
                          ? word_match_tick_accumulator
                          : 0;
    int32_t accumulated = carried + (ticks < kMaxTicksPerCall ? ticks : kMaxTicksPerCall);
    int32_t seconds = accumulated / kTicksPerSecond;
    word_match_tick_accumulator = accumulated % kTicksPerSecond;
    bool changed = false;
    for (int32_t second = 0; second < seconds; ++second) changed = tick_one_second() || changed;
    return changed ? 1 : 0;
}

void word_match_finish(void) {
    int32_t best = -1;
    int32_t winners = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        if (word_match_scores[seat] > best) {
            best = word_match_scores[seat];
            winners = word_match_pow2(seat);
        } else if (word_match_scores[seat] == best) {
            winners |= word_match_pow2(seat);
        }
    }
    word_match_winners_mask = winners;
    word_match_phase = kFinished;
    word_match_reveal_seconds = 0;
}

}  // namespace party_games
