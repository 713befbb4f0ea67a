// Caption party's rules: the seeded prompt and deal, the card submission
// and the default cards, the shuffled captions, the vote with its defaults,
// the tally and round winners, the phase clock (choosing, voting, results)
// and the end of the game, where every seat with the highest total wins.
//
// A seat whose phone is gone holds nobody up: the phases end once every
// player still connected has acted, it is given no card or vote when the
// clock runs out, and its leaving takes back what it had put in the round
// in progress (its caption, its vote). Fewer than two connected players end
// the game on the scores so far.
//
// The seeded sums (prompt, deal, default card) are taken in 64 bits: a seed
// near the top of the 32-bit range would otherwise wrap to a negative sum and
// give a negative prompt, a negative step and a default hand position that
// reads another seat's card or lies before the hands.
#include "guest/core/checked_index.h"
#include "guest/games/party/caption_party.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace party_games {

namespace {

enum Result : int32_t {
    kAccepted = 0,
    kNotPlaying = 3,
    kAlreadyDone = 6,
    kBadChoice = 11,
    kWrongPhase = 12,
    kOwnCaption = 13,
};

constexpr int32_t kSeats = 8;
constexpr int32_t kTicksPerSecond = 60;
// A single clock call counts at most a minute, however long the gap was.
constexpr int32_t kMaxTicksPerCall = 3600;
constexpr int32_t kShuffleModulus = 1000003;
// The least a voter whose vote was given back (its caption left with its
// author) has to vote again.
constexpr int32_t kRevoteSeconds = 10;

bool seat_plays(int32_t seat) {
    return seat >= 0 && seat < kSeats && caption_party_active[seat] != 0;
}

int32_t mask_seat_count(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) count += caption_party_mask_has_seat(mask, seat);
    return count;
}

// The playing seats whose phones are there.
int32_t present_mask(void) {
    return caption_party_active_mask & ~caption_party_away_mask() & 255;
}

bool seat_present(int32_t seat) {
    return seat_plays(seat) && caption_party_mask_has_seat(caption_party_away_mask(), seat) == 0;
}

// Every player still connected is in `done`: the phase waits for no phone
// that is gone.
bool every_present_seat_in(int32_t done) {
    return (present_mask() & ~done) == 0;
}

// The seed plus a round or seat term, taken mod m without wrapping; the
// result is 0..m-1 for any seed.
int32_t seeded_mod(int64_t term, int32_t m) {
    int64_t value = (int64_t{caption_party_seed} + term) % m;
    return static_cast<int32_t>(value < 0 ? value + m : value);
}

// The shuffle generator's first state for the round, 0..1,000,002 (a
// restored seed or round index of any value included).
int32_t shuffle_start(void) {
    int64_t seed = int64_t{caption_party_seed} % kShuffleModulus;
    int64_t start = (seed + int64_t{caption_party_round_index} * 97 + 11) % kShuffleModulus;
    return static_cast<int32_t>(start < 0 ? start + kShuffleModulus : start);
}

// The entry the seat wrote this round, -1 when none.
int32_t own_entry(int32_t seat) {
    for (int32_t entry = 0; entry < caption_party_entry_count && entry < kSeats; ++entry) {
        if (caption_party_entry_author[entry] == seat) return entry;
    }
    return -1;
}

int32_t entry_count_in_range(void) {
    int32_t count = caption_party_entry_count;
    return count < 0 ? 0 : count > kSeats ? kSeats : count;
}

// A caption taken out of the vote (its author left) keeps its place, empty,
// so the others keep theirs while votes for them may be on their way.
bool entry_in_vote(int32_t entry) {
    return entry >= 0 && entry < entry_count_in_range() && caption_party_entry_card[entry] >= 0;
}

void take_back_card(int32_t seat) {
    if (caption_party_mask_has_seat(caption_party_submitted_mask, seat) == 0) return;
    caption_party_choice[seat] = -1;
    caption_party_submitted_mask &= ~caption_party_pow2(seat);
    caption_party_submitted_count -= 1;
}

void take_back_vote(int32_t seat) {
    if (caption_party_mask_has_seat(caption_party_voted_mask, seat) == 0) return;
    caption_party_vote_entry[seat] = -1;
    caption_party_voted_mask &= ~caption_party_pow2(seat);
    caption_party_voted_count -= 1;
}

// The seat's caption leaves the vote; whoever voted for it votes again, and
// its vote says why it was given back until then. A voter who is there is
// given the time to vote again: the clock goes back up to
// kRevoteSeconds when less is left.
void withdraw_caption(int32_t seat) {
    int32_t entry = own_entry(seat);
    if (entry < 0) return;
    caption_party_entry_card[entry] = -1;
    caption_party_entry_author[entry] = -1;
    bool asked_again = false;
    for (int32_t voter = 0; voter < kSeats; ++voter) {
        if (caption_party_vote_entry[voter] != entry) continue;
        take_back_vote(voter);
        caption_party_vote_entry[voter] = kCaptionVoteGivenBack;
        asked_again = asked_again || seat_present(voter);
    }
    if (asked_again && caption_party_remaining_seconds < kRevoteSeconds) {
        caption_party_remaining_seconds = kRevoteSeconds;
        caption_party_tick_accumulator = 0;
    }
}

// The results show the captions still in the vote, in their order: the
// empty places close up, and each seat's vote follows its caption.
void close_up_entries(void) {
    int32_t count = entry_count_in_range(), kept = 0;
    int32_t moved_to[kSeats];
    for (int32_t entry = 0; entry < count; ++entry) {
        moved_to[entry] = entry_in_vote(entry) ? kept : -1;
        if (moved_to[entry] < 0) continue;
        caption_party_entry_card[kept] = caption_party_entry_card[entry];
        caption_party_entry_author[kept] = caption_party_entry_author[entry];
        caption_party_entry_votes[kept] = caption_party_entry_votes[entry];
        kept += 1;
    }
    for (int32_t entry = kept; entry < kSeats; ++entry) {
        caption_party_entry_card[entry] = -1;
        caption_party_entry_author[entry] = -1;
        caption_party_entry_votes[entry] = 0;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t vote = caption_party_vote_entry[seat];
        caption_party_vote_entry[seat] = vote >= 0 && vote < count ? moved_to[vote] : -1;
    }
    caption_party_entry_count = kept;
}

void clear_entries(void) {
    for (int32_t entry = 0; entry < kSeats; ++entry) {
        caption_party_entry_card[entry] = -1;
        caption_party_entry_author[entry] = -1;
        caption_party_entry_votes[entry] = 0;
    }
}

// The end of the results: the next round, or the end of the game after the
// third.
void end_results(void) {
    if (caption_party_round_index >= kCaptionRounds - 1) {
        caption_party_finish();
        return;
    }
    caption_party_round_index += 1;
    caption_party_begin_round();
}

// One second of the clock; true when it changed something.
bool tick_one_second(void) {
    bool changed = false;
    if (caption_party_remaining_seconds > 0) {
        caption_party_remaining_seconds -= 1;
        changed = true;
    }
    if (caption_party_remaining_seconds > 0) return changed;
    if (caption_party_phase == kCaptionChoosing) {
        caption_party_open_voting();
    } else if (caption_party_phase == kCaptionVoting) {
        caption_party_close_voting();
    } else if (caption_party_phase == kCaptionResults) {
        end_results();
    } else {
        return changed;
    }
    return true;
}

bool phase_has_clock(void) {
    return caption_party_phase == kCaptionChoosing || caption_party_phase == kCaptionVoting ||
           caption_party_phase == kCaptionResults;
}

}  // namespace

// The room's seats decide: a playing seat held for a phone that has gone.
// The host and a practice bot are always there.
int32_t caption_party_away_mask(void) {
    return shell::session_gone_among(caption_party_active_mask);
}

int32_t caption_party_away_word(void) {
    return shell::session_away_word(caption_party_active_mask);
}

int32_t caption_party_mask_has_seat(int32_t mask, int32_t seat) {
    if (seat < 0 || seat >= kSeats || mask < 0) return 0;
    return (mask >> seat) & 1;
}

int32_t caption_party_pow2(int32_t n) {
    return n >= 0 && n <= 30 ? int32_t{1} << n : 0;
}

int32_t caption_party_active_rank(int32_t seat) {
    int32_t rank = 0;
    for (int32_t below = 0; below < seat && below < kSeats; ++below) rank += seat_plays(below) ? 1 : 0;
    return rank;
}

void caption_party_reset(void) {
    caption_party_phase = kCaptionNoGame;
    caption_party_active_mask = 0;
    caption_party_active_count = 0;
    caption_party_seed = 0;
    caption_party_round_index = 0;
    caption_party_prompt_id = -1;
    caption_party_remaining_seconds = 0;
    caption_party_tick_accumulator = 0;
    caption_party_submitted_mask = 0;
    caption_party_submitted_count = 0;
    caption_party_entry_count = 0;
    caption_party_voted_mask = 0;
    caption_party_voted_count = 0;
    caption_party_rng = 0;
    caption_party_round_winning_entry_mask = 0;
    caption_party_round_winning_author_mask = 0;
    caption_party_winners_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        caption_party_active[seat] = 0;
        caption_party_choice[seat] = -1;
        caption_party_vote_entry[seat] = -1;
        caption_party_scores[seat] = 0;
    }
    for (int32_t &card : caption_party_hand_cards) card = -1;
    clear_entries();
    for (int32_t &word : caption_party_snapshot_words) word = 0;
    caption_party_snapshot_word_count = 0;
}

int32_t caption_party_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || static_cast<uint32_t>(active_mask) > 255u) return 0;
    if (active_count < 2 || active_count > kSeats) return 0;
    if (active_count != mask_seat_count(active_mask)) return 0;
    caption_party_reset();
    caption_party_seed = seed;
    caption_party_active_mask = active_mask;
    caption_party_active_count = active_count;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        caption_party_active[seat] = caption_party_mask_has_seat(active_mask, seat);
    }
    caption_party_round_index = 0;
    caption_party_begin_round();
    return 1;
}

void caption_party_begin_round(void) {
    caption_party_prompt_id = seeded_mod(int64_t{caption_party_round_index} * 7, kCaptionPrompts);
    caption_party_remaining_seconds = kCaptionChooseSeconds;
    caption_party_tick_accumulator = 0;
    caption_party_submitted_mask = 0;
    caption_party_submitted_count = 0;
    caption_party_voted_mask = 0;
    caption_party_voted_count = 0;
    caption_party_entry_count = 0;
    caption_party_round_winning_entry_mask = 0;
    caption_party_round_winning_author_mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        caption_party_choice[seat] = -1;
        caption_party_vote_entry[seat] = -1;
    }
    clear_entries();
    caption_party_deal();
    caption_party_phase = kCaptionChoosing;
}

// Seat s of rank r holds (base + (j + 4r) x step) mod 32 at position j; the
// step is odd, so the round's 4 x active count cards are all different.
void caption_party_deal(void) {
    int32_t step = seeded_mod(int64_t{caption_party_round_index} * 5, 16) * 2 + 1;
    int32_t base = seeded_mod(int64_t{caption_party_round_index} * 11, kCaptionCards);
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t rank = caption_party_active_rank(seat);
        for (int32_t j = 0; j < kCaptionHandCards; ++j) {
            int32_t card = (base + (j + kCaptionHandCards * rank) * step) % kCaptionCards;
            caption_party_hand_cards[kCaptionHandCards * seat + j] = seat_plays(seat) ? card : -1;
        }
    }
}

int32_t caption_party_submit(int32_t seat, int32_t position) {
    if (caption_party_phase != kCaptionChoosing) return kWrongPhase;
    if (!seat_plays(seat)) return kNotPlaying;
    if (static_cast<uint32_t>(position) >= static_cast<uint32_t>(kCaptionHandCards)) return kBadChoice;
    if (caption_party_mask_has_seat(caption_party_submitted_mask, seat) != 0) return kAlreadyDone;
    caption_party_choice[seat] = position;
    caption_party_submitted_mask |= caption_party_pow2(seat);
    caption_party_submitted_count += 1;
    if (every_present_seat_in(caption_party_submitted_mask)) caption_party_open_voting();
    return kAccepted;
}

void caption_party_fill_missing_cards(void) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_present(seat) || caption_party_mask_has_seat(caption_party_submitted_mask, seat) != 0) continue;
        caption_party_choice[seat] = seeded_mod(int64_t{seat} + caption_party_round_index, kCaptionHandCards);
        caption_party_submitted_mask |= caption_party_pow2(seat);
        caption_party_submitted_count += 1;
    }
}

void caption_party_open_voting(void) {
    caption_party_fill_missing_cards();
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_present(seat)) continue;
        // A restored choice may lie outside the hand: it reads no card.
        int32_t choice = caption_party_choice[seat];
        bool in_hand = choice >= 0 && choice < kCaptionHandCards;
        caption_party_entry_author[count] = seat;
        caption_party_entry_card[count] =
            in_hand ? guest::checked_get(caption_party_hand_cards, int64_t{kCaptionHandCards} * seat + choice) : -1;
        caption_party_entry_votes[count] = 0;
        count += 1;
    }
    caption_party_entry_count = count;
    int32_t generator = shuffle_start();
    for (int32_t j = count - 1; j >= 1; --j) {
        generator = (generator * 37 + 17) % kShuffleModulus;
        int32_t k = generator % (j + 1);
        int32_t card = caption_party_entry_card[j];
        int32_t author = caption_party_entry_author[j];
        caption_party_entry_card[j] = caption_party_entry_card[k];
        caption_party_entry_author[j] = caption_party_entry_author[k];
        caption_party_entry_card[k] = card;
        caption_party_entry_author[k] = author;
    }
    caption_party_rng = generator;
    caption_party_remaining_seconds = kCaptionVoteSeconds;
    caption_party_tick_accumulator = 0;
    caption_party_phase = kCaptionVoting;
}

int32_t caption_party_vote(int32_t seat, int32_t entry) {
    if (caption_party_phase != kCaptionVoting) return kWrongPhase;
    if (!seat_plays(seat)) return kNotPlaying;
    if (!entry_in_vote(entry)) return kBadChoice;
    if (caption_party_mask_has_seat(caption_party_voted_mask, seat) != 0) return kAlreadyDone;
    if (caption_party_entry_author[entry] == seat) return kOwnCaption;
    caption_party_vote_entry[seat] = entry;
    caption_party_voted_mask |= caption_party_pow2(seat);
    caption_party_voted_count += 1;
    if (every_present_seat_in(caption_party_voted_mask)) caption_party_close_voting();
    return kAccepted;
}

// A silent seat that is there votes for the first caption still in the
// vote that is not its own: entry 0, or entry 1 when entry 0 is its own.
void caption_party_fill_missing_votes(void) {
    int32_t count = entry_count_in_range();
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_present(seat) || caption_party_mask_has_seat(caption_party_voted_mask, seat) != 0) continue;
        int32_t own = own_entry(seat);
        int32_t vote = -1;
        for (int32_t entry = 0; entry < count && vote < 0; ++entry) {
            if (entry != own && entry_in_vote(entry)) vote = entry;
        }
        if (vote < 0) continue;
        caption_party_vote_entry[seat] = vote;
        caption_party_voted_mask |= caption_party_pow2(seat);
        caption_party_voted_count += 1;
    }
}

void caption_party_close_voting(void) {
    caption_party_fill_missing_votes();
    for (int32_t &votes : caption_party_entry_votes) votes = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t vote = caption_party_vote_entry[seat];
        if (seat_present(seat) && entry_in_vote(vote)) caption_party_entry_votes[vote] += 1;
    }
    close_up_entries();
    int32_t count = entry_count_in_range();
    int32_t best = -1;
    int32_t entries = 0;
    int32_t authors = 0;
    for (int32_t entry = 0; entry < count; ++entry) {
        int32_t votes = caption_party_entry_votes[entry];
        int32_t author_bit = caption_party_pow2(caption_party_entry_author[entry]);
        if (votes > best) {
            best = votes;
            entries = caption_party_pow2(entry);
            authors = author_bit;
        } else if (votes == best) {
            entries |= caption_party_pow2(entry);
            authors |= author_bit;
        }
    }
    caption_party_round_winning_entry_mask = entries;
    caption_party_round_winning_author_mask = authors;
    for (int32_t entry = 0; entry < count; ++entry) {
        int32_t author = caption_party_entry_author[entry];
        if (seat_plays(author)) caption_party_scores[author] += caption_party_entry_votes[entry];
    }
    caption_party_remaining_seconds = kCaptionResultSeconds;
    caption_party_tick_accumulator = 0;
    caption_party_phase = kCaptionResults;
}

int32_t caption_party_advance_clock(int32_t ticks, int32_t hold) {
    if (hold != 0 || ticks < 1 || !phase_has_clock()) return 0;
    // A restored accumulator may hold anything: only 0..59 is taken.
    int32_t carried = caption_party_tick_accumulator >= 0 && caption_party_tick_accumulator < kTicksPerSecond
                          ? caption_party_tick_accumulator
                          : 0;
    int32_t accumulated = carried + (ticks < kMaxTicksPerCall ? ticks : kMaxTicksPerCall);
    int32_t seconds = accumulated / kTicksPerSecond;
    caption_party_tick_accumulator = accumulated % kTicksPerSecond;
    bool changed = false;
    // A phase change starts the next phase's accumulator at 0; the seconds
    // still counted in this call run on in it.
    for (int32_t second = 0; second < seconds && phase_has_clock(); ++second) {
        changed = tick_one_second() || changed;
    }
    return changed ? 1 : 0;
}

void caption_party_seat_gone(int32_t seat) {
    if (!seat_plays(seat) || !phase_has_clock()) return;
    if (mask_seat_count(present_mask()) < 2) {
        caption_party_finish();
    } else if (caption_party_phase == kCaptionChoosing) {
        take_back_card(seat);
        if (every_present_seat_in(caption_party_submitted_mask)) caption_party_open_voting();
    } else if (caption_party_phase == kCaptionVoting) {
        withdraw_caption(seat);
        take_back_vote(seat);
        caption_party_vote_entry[seat] = -1;  // nobody asks a seat that has gone to vote again
        if (every_present_seat_in(caption_party_voted_mask)) caption_party_close_voting();
    }
}

void caption_party_finish(void) {
    int32_t best = -1;
    int32_t winners = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        if (caption_party_scores[seat] > best) {
            best = caption_party_scores[seat];
            winners = caption_party_pow2(seat);
        } else if (caption_party_scores[seat] == best) {
            winners |= caption_party_pow2(seat);
        }
    }
    caption_party_winners_mask = winners;
    caption_party_phase = kCaptionFinished;
    caption_party_remaining_seconds = 0;
}

}  // namespace party_games
