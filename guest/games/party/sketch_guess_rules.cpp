// Sketch guess's rules: the seeded artist order, group and word of each
// round (no word twice in a game), the artist's stroke points and the
// guessers' picks with their checks, the reveal and its scoring, the round
// clock (drawing timer, then reveal timer) and the end of the game, where
// every seat with the highest total wins. A seat whose phone is gone holds
// nobody up: its turn to draw waits until it is back, its guess is not
// waited for, and its leaving mid-drawing ends the round.
#include "guest/core/guest_text.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace party_games {

namespace {

enum Phase : int32_t { kNoGame = 0, kDrawing = 1, kRevealing = 2, kFinished = 3 };

enum Result : int32_t {
    kAccepted = 0,
    kNotPlaying = 3,
    kNotAllowed = 4,
    kAlreadyGuessed = 6,
    kRoundFull = 8,
    kOutOfRange = 11,
    kNotDrawing = 12,
};

constexpr int32_t kSeats = 8;
constexpr int32_t kGroups = 2;
constexpr int32_t kTicksPerSecond = 60;
// A single clock call counts at most a minute, however long the gap was.
constexpr int32_t kMaxTicksPerCall = 3600;

bool seat_plays(int32_t seat) {
    return seat >= 0 && seat < kSeats && sketch_guess_active[seat] != 0;
}

int32_t mask_seat_count(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) count += sketch_guess_mask_has_seat(mask, seat);
    return count;
}

// A non-negative remainder of a 64-bit value, so a seed near the top of the
// range plus the round never wraps into a negative group or word.
int32_t remainder_of(int64_t value, int32_t divisor) {
    int64_t r = value % divisor;
    return static_cast<int32_t>(r < 0 ? r + divisor : r);
}

void clear_points(void) {
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        sketch_guess_point_coord[k] = 0;
        sketch_guess_point_start[k] = 0;
    }
    sketch_guess_point_count = 0;
}

bool seat_away(int32_t seat) {
    return sketch_guess_mask_has_seat(sketch_guess_away_mask(), seat) != 0;
}

// Every guesser still connected has picked; the round waits for no phone
// that is gone.
bool every_connected_guess_in(void) {
    int32_t waiting = sketch_guess_active_mask & ~sketch_guess_away_mask() & ~sketch_guess_guessed_mask;
    return (waiting & ~sketch_guess_pow2(sketch_guess_artist_seat)) == 0;
}

// Another round needs two connected players and one of them still to draw.
bool another_round_can_start(void) {
    if (sketch_guess_round_index + 1 >= sketch_guess_active_count) return false;
    int32_t present = sketch_guess_active_mask & ~sketch_guess_away_mask();
    return mask_seat_count(present) >= 2 && sketch_guess_next_artist() >= 0;
}

// One second of the clock; true when it changed something.
bool tick_one_second(void) {
    if (sketch_guess_phase != kDrawing && sketch_guess_phase != kRevealing) return false;
    if (sketch_guess_remaining_seconds <= 0) return false;
    sketch_guess_remaining_seconds -= 1;
    if (sketch_guess_remaining_seconds > 0) return true;
    if (sketch_guess_phase == kDrawing) {
        sketch_guess_reveal();
    } else if (another_round_can_start()) {
        sketch_guess_round_index += 1;
        sketch_guess_begin_round();
    } else {
        sketch_guess_finish();
    }
    return true;
}

}  // namespace

int32_t sketch_guess_mask_has_seat(int32_t mask, int32_t seat) {
    if (mask < 0 || seat < 0 || seat >= kSeats) return 0;
    return (mask >> seat) & 1;
}

int32_t sketch_guess_pow2(int32_t n) {
    return n >= 0 && n <= 30 ? int32_t{1} << n : 0;
}

// The room's seats decide: a seat held for a phone that has gone. The host
// and a practice bot are always there.
int32_t sketch_guess_away_mask(void) {
    return shell::session_gone_among(sketch_guess_active_mask);
}

int32_t sketch_guess_away_word(void) {
    return shell::session_away_word(sketch_guess_active_mask);
}

uint32_t sketch_choice_label(int32_t group, int32_t choice) {
    using guest::text_key;
    static const uint32_t kWords[kGroups][kSketchChoices] = {
        {text_key("Cat"), text_key("Dog"), text_key("Fish"), text_key("Bird"), text_key("Rabbit"), text_key("Turtle")},
        {text_key("House"), text_key("Tree"), text_key("Boat"), text_key("Rocket"), text_key("Pizza"),
         text_key("Bicycle")},
    };
    if (choice < 0 || choice >= kSketchChoices) return text_key("");
    return kWords[group == 0 ? 0 : 1][choice];
}

void sketch_guess_reset(void) {
    sketch_guess_phase = kNoGame;
    sketch_guess_active_mask = 0;
    sketch_guess_active_count = 0;
    sketch_guess_seed = 0;
    sketch_guess_round_index = 0;
    sketch_guess_artist_seat = -1;
    sketch_guess_group = 0;
    sketch_guess_correct_choice = -1;
    sketch_guess_remaining_seconds = 0;
    sketch_guess_tick_accumulator = 0;
    sketch_guess_guessed_mask = 0;
    sketch_guess_guessed_count = 0;
    sketch_guess_correct_guessers_mask = 0;
    sketch_guess_winners_mask = 0;
    sketch_guess_drawn_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        sketch_guess_active[seat] = 0;
        sketch_guess_guess[seat] = -1;
        sketch_guess_scores[seat] = 0;
    }
    clear_points();
    for (int32_t &word : sketch_guess_snapshot_words) word = 0;
    sketch_guess_snapshot_word_count = 0;
}

int32_t sketch_guess_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || static_cast<uint32_t>(active_mask) > 255u) return 0;
    if (active_count < 2 || active_count > kSeats) return 0;
    if (active_count != mask_seat_count(active_mask)) return 0;
    sketch_guess_reset();
    sketch_guess_seed = seed;
    sketch_guess_active_mask = active_mask;
    sketch_guess_active_count = active_count;
    for (int32_t seat = 0; seat < kSeats; ++seat)
        sketch_guess_active[seat] = sketch_guess_mask_has_seat(active_mask, seat);
    sketch_guess_round_index = 0;
    sketch_guess_begin_round();
    return 1;
}

int32_t sketch_guess_artist_for_round(int32_t round) {
    int32_t count = sketch_guess_active_count;
    if (count < 1) return -1;
    int32_t wanted = remainder_of(int64_t{remainder_of(sketch_guess_seed, count)} + round, count);
    int32_t seen = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        if (seen == wanted) return seat;
        seen += 1;
    }
    return -1;
}

// The first seat in the seeded order that has not drawn yet and whose phone
// is there: a seat passed over while away comes first once it is back.
int32_t sketch_guess_next_artist(void) {
    for (int32_t turn = 0; turn < sketch_guess_active_count && turn < kSeats; ++turn) {
        int32_t seat = sketch_guess_artist_for_round(turn);
        if (seat < 0 || sketch_guess_mask_has_seat(sketch_guess_drawn_mask, seat) != 0) continue;
        if (!seat_away(seat)) return seat;
    }
    return -1;
}

// The groups take turns round by round, and each time a group comes round
// again its word moves on by one: so the k-th round of a group draws its
// word k places after the seed's, and a game of up to eight rounds (four in
// each group) never draws a word twice. In 64 bits: a seed of 2^31 - 1 plus
// the round must not wrap.
int32_t sketch_guess_group_for_round(int32_t round) {
    return remainder_of(int64_t{sketch_guess_seed} + round, kGroups);
}

int32_t sketch_guess_word_for_round(int32_t round) {
    int64_t group_turn = round / kGroups;
    int64_t group_offset = int64_t{kSketchChoices / kGroups} * (round % kGroups);
    return remainder_of(int64_t{sketch_guess_seed} + group_offset + group_turn, kSketchChoices);
}

void sketch_guess_begin_round(void) {
    int32_t round = sketch_guess_round_index;
    sketch_guess_artist_seat = sketch_guess_next_artist();
    sketch_guess_drawn_mask |= sketch_guess_pow2(sketch_guess_artist_seat);
    sketch_guess_group = sketch_guess_group_for_round(round);
    sketch_guess_correct_choice = sketch_guess_word_for_round(round);
    sketch_guess_remaining_seconds = kSketchDrawSeconds;
    sketch_guess_tick_accumulator = 0;
    sketch_guess_guessed_mask = 0;
    sketch_guess_guessed_count = 0;
    sketch_guess_correct_guessers_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) sketch_guess_guess[seat] = -1;
    clear_points();
    sketch_guess_phase = kDrawing;
}

int32_t sketch_guess_apply_point(int32_t seat, int32_t coord, int32_t pen) {
    if (sketch_guess_phase != kDrawing) return kNotDrawing;
    if (seat != sketch_guess_artist_seat) return kNotAllowed;
    if (static_cast<uint32_t>(coord) >= static_cast<uint32_t>(kSketchCells)) return kOutOfRange;
    if (static_cast<uint32_t>(pen) > 1u) return kOutOfRange;
    int32_t count = sketch_guess_point_count;
    if (count < 0 || count >= kSketchMaxPoints) return kRoundFull;
    sketch_guess_point_coord[count] = coord;
    sketch_guess_point_start[count] = pen == 1 ? 1 : 0;
    sketch_guess_point_count = count + 1;
    return kAccepted;
}

int32_t sketch_guess_submit(int32_t seat, int32_t choice) {
    if (sketch_guess_phase != kDrawing) return kNotDrawing;
    if (!seat_plays(seat)) return kNotPlaying;
    if (seat == sketch_guess_artist_seat) return kNotAllowed;
    if (static_cast<uint32_t>(choice) >= static_cast<uint32_t>(kSketchChoices)) return kOutOfRange;
    if (sketch_guess_mask_has_seat(sketch_guess_guessed_mask, seat) != 0) return kAlreadyGuessed;
    sketch_guess_guess[seat] = choice;
    sketch_guess_guessed_mask |= sketch_guess_pow2(seat);
    sketch_guess_guessed_count += 1;
    if (every_connected_guess_in()) sketch_guess_reveal();
    return kAccepted;
}

// The artist's phone going ends its round at once: the word is shown and
// the guesses already in score. A guesser's may leave the others all in.
void sketch_guess_seat_left(int32_t seat) {
    if (sketch_guess_phase != kDrawing || !seat_plays(seat)) return;
    if (seat == sketch_guess_artist_seat || every_connected_guess_in()) sketch_guess_reveal();
}

void sketch_guess_reveal(void) {
    int32_t artist = sketch_guess_artist_seat;
    sketch_guess_correct_guessers_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat) || seat == artist) continue;
        if (sketch_guess_mask_has_seat(sketch_guess_guessed_mask, seat) == 0) continue;
        if (sketch_guess_guess[seat] != sketch_guess_correct_choice) continue;
        sketch_guess_correct_guessers_mask |= sketch_guess_pow2(seat);
        sketch_guess_scores[seat] += 2;
        if (seat_plays(artist)) sketch_guess_scores[artist] += 1;
    }
    // The reveal's three seconds start whole.
    sketch_guess_tick_accumulator = 0;
    sketch_guess_phase = kRevealing;
    sketch_guess_remaining_seconds = kSketchRevealSeconds;
}

void sketch_guess_finish(void) {
    int32_t best = -1;
    int32_t winners = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        if (sketch_guess_scores[seat] > best) {
            best = sketch_guess_scores[seat];
            winners = sketch_guess_pow2(seat);
        } else if (sketch_guess_scores[seat] == best) {
            winners |= sketch_guess_pow2(seat);
        }
    }
    sketch_guess_winners_mask = winners;
    sketch_guess_phase = kFinished;
    sketch_guess_remaining_seconds = 0;
}

int32_t sketch_guess_advance_clock(int32_t ticks, int32_t hold) {
    if (hold != 0 || ticks < 1) return 0;
    if (sketch_guess_phase != kDrawing && sketch_guess_phase != kRevealing) return 0;
    // A restored accumulator may hold anything: only 0..59 is taken.
    int32_t carried = sketch_guess_tick_accumulator >= 0 && sketch_guess_tick_accumulator < kTicksPerSecond
                          ? sketch_guess_tick_accumulator
                          : 0;
    int32_t accumulated = carried + (ticks < kMaxTicksPerCall ? ticks : kMaxTicksPerCall);
    int32_t seconds = accumulated / kTicksPerSecond;
    sketch_guess_tick_accumulator = accumulated % kTicksPerSecond;
    bool changed = false;
    for (int32_t second = 0; second < seconds; ++second) changed = tick_one_second() || changed;
    return changed ? 1 : 0;
}

}  // namespace party_games
