// Word match's presentation on the host's screen: it takes each newer
// state of the authoritative game (once per session revision) and turns it
// into timed stages: the new prompt, the host's pick sent and locked, the
// reveal seat by seat (each seat's word with its score after the round),
// the matches, the points, the next round and the match's end. A new game
// (a higher reset identity) starts over.
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kStageTicks = 18;
constexpr int32_t kReducedStageTicks = 1;
constexpr int32_t kMaxAdvance = 120;
constexpr int32_t kProgressFull = 1000;

// Progress 0..1000 through a timed stage with t ticks left. A stage whose
// timer was set before the reduced-motion flag changed may hold more than
// the current duration; the progress then stays at 0.
int32_t progress(int32_t duration, int32_t left) {
    int32_t p = (duration - left) * kProgressFull / duration;
    return p < 0 ? 0 : (p > kProgressFull ? kProgressFull : p);
}

void clear_shown_words(void) {
    for (int32_t seat = 0; seat < kWordSeats; ++seat) word_present_revealed[seat] = -1;
}

void show_target_scores(void) {
    for (int32_t seat = 0; seat < kWordSeats; ++seat) word_present_scores[seat] = word_present_target_scores[seat];
}

// Shows a seat's word of the reveal and its score after the round
// together, as the phones see both at once.
void reveal_seat(int32_t seat) {
    word_present_revealed[seat] = word_present_target_revealed[seat];
    word_present_scores[seat] = word_present_target_scores[seat];
}

// Stage 4: the first `visible` seats, in seat order, show their words and
// new scores.
void reveal_seats(int32_t duration, int32_t left) {
    int32_t visible = (duration - left) * kWordSeats / duration;
    if (visible < 0) visible = 0;
    if (visible > kWordSeats) visible = kWordSeats;
    word_present_visible_reveal_count = visible;
    for (int32_t seat = 0; seat < visible; ++seat) reveal_seat(seat);
}

// Stage 7: scores more than one below their target climb by the progress's
// share of the gap; a gap of one waits for the end of the stage. The
// reveal has shown every seat's new score already, so this counts only a
// score left behind, as after a restored state.
void count_scores(int32_t duration, int32_t left) {
    word_present_score_progress = progress(duration, left);
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        int32_t gap = word_present_target_scores[seat] - word_present_scores[seat];
        if (gap > 1) word_present_scores[seat] += gap * word_present_score_progress / kProgressFull;
    }
}

void end_stage(void) {
    switch (word_present_stage) {
        case kWordStagePrompt:
            word_present_set_stage(kWordStageIdle);
            break;
        case kWordStagePickSent:
            word_present_set_stage(kWordStageLocked);
            break;
        case kWordStageReveal:
            for (int32_t seat = 0; seat < kWordSeats; ++seat) reveal_seat(seat);
            word_present_visible_reveal_count = kWordSeats;
            word_present_set_stage(kWordStageMatches);
            break;
        case kWordStageMatches:
            word_present_set_stage(kWordStageMatchesHeld);
            break;
        case kWordStageMatchesHeld:
            word_present_set_stage(kWordStagePoints);
            break;
        case kWordStagePoints:
            show_target_scores();
            word_present_set_stage(kWordStageNextRound);
            break;
        case kWordStageNextRound:
            word_present_set_stage(word_present_terminal_pending != 0 ? kWordStageOver : kWordStagePrompt);
            break;
        default:
            break;
    }
}

void step_once(void) {
    int32_t duration = word_present_stage_duration();
    word_present_stage_ticks -= 1;
    int32_t left = word_present_stage_ticks;
    if (word_present_stage == kWordStagePrompt) word_present_prompt_progress = progress(duration, left);
    if (word_present_stage == kWordStageReveal) reveal_seats(duration, left);
    if (word_present_stage == kWordStagePoints) count_scores(duration, left);
    if (left == 0) end_stage();
}

void store_update(int32_t revision, int32_t round, int32_t submitted_mask, int32_t finished) {
    word_present_revision = revision;
    word_present_round = round;
    word_present_submitted_mask = submitted_mask;
    word_present_terminal_pending = finished != 0 ? 1 : 0;
}

// The first update since the reset, or a new game: shown from the start.
void take_game(int32_t revision, int32_t identity, int32_t sequence, int32_t round, int32_t submitted_mask,
               int32_t finished) {
    word_present_reset_identity = identity;
    word_present_reveal_sequence = sequence;
    store_update(revision, round, submitted_mask, finished);
    show_target_scores();
    clear_shown_words();
}

}  // namespace

int32_t word_present_stage_duration(void) {
    return word_present_reduced_motion != 0 ? kReducedStageTicks : kStageTicks;
}

void word_present_set_stage(int32_t stage) {
    word_present_stage = stage;
    bool untimed = stage == kWordStageIdle || stage == kWordStageLocked || stage == kWordStageOver;
    word_present_stage_ticks = untimed ? 0 : word_present_stage_duration();
    if (stage == kWordStagePrompt) word_present_prompt_progress = 0;
    if (stage == kWordStagePoints) word_present_score_progress = 0;
}

void word_present_reset(int32_t reduced_motion) {
    word_present_stage = kWordStageIdle;
    word_present_stage_ticks = 0;
    word_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    word_present_seeded = 0;
    word_present_reset_identity = 0;
    word_present_reveal_sequence = 0;
    word_present_revision = -1;
    word_present_round = 0;
    word_present_terminal_pending = 0;
    word_present_local_pending = 0;
    word_present_local_word = -1;
    word_present_visible_reveal_count = 0;
    word_present_prompt_progress = 0;
    word_present_score_progress = 0;
    word_present_submitted_mask = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        word_present_scores[seat] = 0;
        word_present_target_scores[seat] = 0;
        word_present_revealed[seat] = -1;
        word_present_target_revealed[seat] = -1;
    }
}

void word_present_advance(int32_t ticks) {
    if (ticks > kMaxAdvance) ticks = kMaxAdvance;
    for (int32_t n = 0; n < ticks; ++n) {
        if (word_present_stage_ticks < 1) return;
        step_once();
    }
}

int32_t word_present_settled(void) {
    return word_present_stage_ticks < 1 ? 1 : 0;
}

int32_t word_present_accepts(int32_t revision, int32_t identity, int32_t sequence, int32_t round) {
    if (identity <= 0 || sequence < 0 || round <= 0) return 0;
    if (word_present_seeded == 0) return 1;
    if (identity < word_present_reset_identity) return 0;
    if (identity == word_present_reset_identity) {
        if (revision <= word_present_revision) return 0;
        if (sequence < word_present_reveal_sequence) return 0;
    }
    return 1;
}

int32_t word_present_take_update(int32_t revision, int32_t identity, int32_t sequence, int32_t round,
                                 int32_t submitted_mask, int32_t finished) {
    if (word_present_accepts(revision, identity, sequence, round) == 0) return 0;
    if (word_present_seeded == 0) {
        word_present_seeded = 1;
        take_game(revision, identity, sequence, round, submitted_mask, finished);
        word_present_set_stage(finished != 0 ? kWordStageOver : kWordStagePrompt);
        return 1;
    }
    if (identity > word_present_reset_identity) {
        take_game(revision, identity, sequence, round, submitted_mask, finished);
        word_present_local_pending = 0;
        word_present_local_word = -1;
        word_present_visible_reveal_count = 0;
        word_present_set_stage(kWordStagePrompt);
        return 1;
    }
    bool was_finished = word_present_terminal_pending != 0;
    store_update(revision, round, submitted_mask, finished);
    int32_t stage = word_present_stage;
    if (sequence > word_present_reveal_sequence) {
        word_present_reveal_sequence = sequence;
        word_present_local_pending = 0;
        word_present_visible_reveal_count = 0;
        clear_shown_words();
        word_present_set_stage(kWordStageReveal);
    } else if (word_present_local_pending != 0) {
        word_present_local_pending = 0;
        word_present_set_stage(kWordStageLocked);
    } else if (finished != 0 && !was_finished &&
               (stage == kWordStageIdle || stage == kWordStagePrompt || stage == kWordStageLocked)) {
        word_present_set_stage(kWordStageOver);
    }
    return 1;
}

int32_t word_present_accept_reveal(int32_t revision, int32_t reduced_motion) {
    int32_t identity = word_match_reset_identity;
    int32_t sequence = word_match_reveal_sequence;
    int32_t round = word_match_round_index + 1;
    if (word_present_accepts(revision, identity, sequence, round) == 0) return 0;
    word_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        word_present_target_scores[seat] = word_match_scores[seat];
        word_present_target_revealed[seat] = word_match_last_reveal_words[seat];
    }
    return word_present_take_update(revision, identity, sequence, round, word_match_submitted_mask,
                                    word_match_phase == 3 ? 1 : 0);
}

void word_present_submit_local(int32_t choice_id) {
    if (choice_id < 1 || word_present_stage == kWordStageOver) return;
    word_present_local_pending = 1;
    word_present_local_word = choice_id;
    word_present_set_stage(kWordStagePickSent);
}

int32_t word_present_scene_phase(int32_t authoritative_phase) {
    int32_t phase = authoritative_phase == 2 ? 2 : (authoritative_phase == 3 ? 3 : 1);
    int32_t stage = word_present_stage;
    if (stage == kWordStageOver) return 3;
    if (stage >= kWordStageReveal && stage <= kWordStageNextRound) return 2;
    if (phase == 3) return 2;
    return phase;
}

}  // namespace party_games
