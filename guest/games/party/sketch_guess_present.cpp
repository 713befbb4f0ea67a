// Sketch guess's presentation on the host: takes seat 0's view of the game
// only for a newer session revision with a changed state hash and turns the
// changes into short timed stages. The staged copy is filled from the scene
// every tick, the target copy keeps the latest values whose showing can
// wait (phase, round, word, seconds, scores, strokes), and the shown copy is
// what the render step hands to the scene. New strokes of the current round
// show at once; the host's own pick waits for its answer; a reveal first
// says whether the host's guess was right, then shows the word, then counts
// the scores up; a new round or game gets a short transition.
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kStageTicks = 12;
constexpr int32_t kPendingTickLimit = 120;

bool timed(int32_t stage) {
    return (stage >= kSketchStageChecking && stage <= kSketchStageRoundSettle) || stage == kSketchStageNewGame ||
           stage == kSketchStageGameSettle;
}

void set_stage(int32_t stage) {
    sketch_present_stage = stage;
    sketch_present_stage_ticks = timed(stage) ? sketch_present_stage_duration() : 0;
    sketch_present_score_progress = 0;
}

void clear_pick(void) {
    sketch_present_pending_choice = -1;
    sketch_present_pending_sequence = -1;
    sketch_present_pending_ticks = 0;
    sketch_present_pending_acknowledged = 0;
}

void copy_points(int32_t *coord, int32_t *start, const int32_t *from_coord, const int32_t *from_start) {
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        coord[k] = from_coord[k];
        start[k] = from_start[k];
    }
}

// The fields every view changes at once (the group waits for the sync of a
// new round or game, so that the old round's word is never named from the
// new round's group).
void show_staged_counters(bool with_group) {
    sketch_present_viewer = sketch_present_staged_viewer;
    sketch_present_active_mask = sketch_present_staged_active_mask;
    sketch_present_active_count = sketch_present_staged_active_count;
    sketch_present_total_rounds = sketch_present_staged_total_rounds;
    sketch_present_artist = sketch_present_staged_artist;
    if (with_group) sketch_present_group = sketch_present_staged_group;
    sketch_present_guessed_mask = sketch_present_staged_guessed_mask;
    sketch_present_guessed_count = sketch_present_staged_guessed_count;
    sketch_present_own_guess = sketch_present_staged_own_guess;
    sketch_present_winners = sketch_present_staged_winners;
}

void show_word(void) {
    sketch_present_phase = 2;
    sketch_present_correct_choice = sketch_present_target_correct_choice;
}

void take_target(void) {
    sketch_present_target_phase = sketch_present_staged_phase;
    sketch_present_target_round = sketch_present_staged_round;
    sketch_present_target_correct_choice = sketch_present_staged_correct_choice;
    sketch_present_target_seconds = sketch_present_staged_seconds;
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_present_target_scores[s] = sketch_present_staged_scores[s];
    sketch_present_target_point_count = sketch_present_staged_point_count;
    copy_points(sketch_present_target_point_coord, sketch_present_target_point_start,
                sketch_present_staged_point_coord, sketch_present_staged_point_start);
}

void sync(void) {
    sketch_present_phase = sketch_present_target_phase;
    sketch_present_round = sketch_present_target_round;
    sketch_present_correct_choice = sketch_present_target_correct_choice;
    sketch_present_seconds = sketch_present_target_seconds;
    sketch_present_point_count = sketch_present_target_point_count;
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_present_scores[s] = sketch_present_target_scores[s];
    copy_points(sketch_present_point_coord, sketch_present_point_start, sketch_present_target_point_coord,
                sketch_present_target_point_start);
    show_staged_counters(true);
    sketch_present_correct_guessers = sketch_present_staged_correct_guessers;
}

void count_scores_up(void) {
    int32_t d = sketch_present_stage_duration();
    int32_t progress = (d - sketch_present_stage_ticks) * 1000 / d;
    sketch_present_score_progress = progress;
    for (int32_t s = 0; s < kSketchSeats; ++s) {
        int32_t gap = sketch_present_target_scores[s] - sketch_present_scores[s];
        if (gap > 0) sketch_present_scores[s] += gap * progress / 1000;
    }
}

void end_stage(void) {
    switch (sketch_present_stage) {
        case kSketchStageChecking:
            if (sketch_present_pending_choice >= 0 && sketch_present_pending_acknowledged == 0) {
                sketch_present_stage_ticks = 1;  // wait for the answer, a tick at a time
            } else {
                set_stage(kSketchStageIdle);
            }
            break;
        case kSketchStageWrong:
            clear_pick();
            // Once the round is over the word follows the wrong guess at once.
            if (sketch_present_target_phase >= 2) {
                show_word();
                set_stage(kSketchStageReveal);
            } else {
                set_stage(kSketchStageIdle);
            }
            break;
        case kSketchStageRight:
            show_word();
            clear_pick();
            set_stage(kSketchStageReveal);
            break;
        case kSketchStageReveal:
            show_word();
            set_stage(kSketchStageCountUp);
            break;
        case kSketchStageCountUp:
            for (int32_t s = 0; s < kSketchSeats; ++s) sketch_present_scores[s] = sketch_present_target_scores[s];
            if (sketch_present_terminal_pending != 0 || sketch_present_target_phase == 3) {
                sync();
                set_stage(kSketchStageGameOver);
            } else {
                set_stage(kSketchStageIdle);
            }
            break;
        case kSketchStageNewRound:
            sync();
            set_stage(kSketchStageRoundSettle);
            break;
        case kSketchStageNewGame:
            sync();
            set_stage(kSketchStageGameSettle);
            break;
        case kSketchStageRoundSettle:
        case kSketchStageGameSettle:
            set_stage(kSketchStageIdle);
            break;
        default:
            break;
    }
}

struct Before {
    int32_t target_phase, target_round, viewer, own_guess, stage, pending_choice;
    bool had_identity;
};

// The first view since the reset, or after a view with no game: everything
// shows at once.
void take_first_view(void) {
    sync();
    int32_t phase = sketch_present_staged_phase;
    set_stage(phase == 3 ? kSketchStageGameOver : phase == 2 ? kSketchStageReveal : kSketchStageIdle);
}

// The host's guess meets the reveal: right or wrong first, the word after.
void reveal_round(void) {
    int32_t viewer = sketch_present_staged_viewer;
    bool guessed = viewer != sketch_present_staged_artist && sketch_present_staged_own_guess >= 0;
    if (guessed) {
        bool right = sketch_scene_mask_has_seat(sketch_present_staged_correct_guessers, viewer) != 0;
        set_stage(right ? kSketchStageRight : kSketchStageWrong);
        sketch_present_phase = 1;
        sketch_present_correct_choice = -1;
    } else {
        set_stage(kSketchStageReveal);
        show_word();
    }
}

// A new round's transition is on: the old round stays on show, its word
// with its own group, until the transition's sync.
bool in_transition(int32_t stage) {
    return stage == kSketchStageNewRound;
}

void take_change(const Before &old) {
    int32_t staged = sketch_present_staged_phase;
    bool new_game = old.target_phase == 3 && staged == 1;
    bool new_round = old.target_round < sketch_present_staged_round && staged == 1;
    show_staged_counters(!new_game && !new_round && !in_transition(old.stage));
    sketch_present_seconds = sketch_present_target_seconds;
    if (new_game) {
        // The last match's reveal is over: the new match shows from its
        // first frame, its entrance played over its own fields.
        sketch_present_terminal_pending = 0;
        sync();
        set_stage(kSketchStageNewGame);
    } else if (new_round) {
        sketch_present_terminal_pending = 0;
        set_stage(kSketchStageNewRound);
    } else if (old.target_phase == 1 && staged == 2) {
        reveal_round();
    } else if (old.target_phase == 1 && staged == 1 && old.own_guess < 0 && sketch_present_staged_own_guess >= 0) {
        // The host's guess is recorded; the pick stays drawn until the stage ends.
        sketch_present_pending_sequence = -1;
        sketch_present_pending_acknowledged = 0;
        set_stage(kSketchStageWrong);
    } else if (staged == 3) {
        sketch_present_terminal_pending = 1;
        if (old.stage == kSketchStageIdle || old.stage == kSketchStageChecking) {
            set_stage(kSketchStageReveal);
            show_word();
        }
    } else {
        if (old.pending_choice >= 0 && sketch_present_pending_acknowledged != 0) {
            clear_pick();
            if (old.stage == kSketchStageChecking) set_stage(kSketchStageIdle);
        }
        // A reveal whose word is not on show yet plays once; later seconds of
        // the same reveal change nothing more.
        if (old.target_phase == 2 && staged == 2 && old.stage == kSketchStageIdle && sketch_present_phase != 2) {
            show_word();
            set_stage(kSketchStageReveal);
        }
    }
}

}  // namespace

int32_t sketch_present_stage_duration(void) {
    return sketch_present_reduced_motion != 0 ? 1 : kStageTicks;
}

int32_t sketch_present_is_viewer(void) {
    return sketch_present_has_identity != 0 && sketch_present_viewer >= 0 ? 1 : 0;
}

int32_t sketch_present_turn_seat(void) {
    if (sketch_present_has_identity == 0) return sketch_guess_phase == 1 ? sketch_guess_artist_seat : -1;
    return sketch_present_phase == 1 ? sketch_present_artist : -1;
}

void sketch_present_reset(int32_t reduced_motion) {
    set_stage(kSketchStageIdle);
    sketch_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    sketch_present_has_identity = 0;
    sketch_present_last_revision = -1;
    sketch_present_last_hash = 0;
    sketch_present_last_ack_sequence = -1;
    sketch_present_terminal_pending = 0;
    clear_pick();
    sketch_present_stage_fields(0, -1, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    sketch_present_phase = 0, sketch_present_viewer = -1, sketch_present_active_mask = 0;
    sketch_present_active_count = 0, sketch_present_round = 0, sketch_present_total_rounds = 0;
    sketch_present_artist = -1, sketch_present_group = 0, sketch_present_correct_choice = -1;
    sketch_present_seconds = 0, sketch_present_guessed_mask = 0, sketch_present_guessed_count = 0;
    sketch_present_own_guess = -1, sketch_present_point_count = 0, sketch_present_winners = 0;
    sketch_present_correct_guessers = 0;
    for (int32_t s = 0; s < kSketchSeats; ++s) {
        sketch_present_scores[s] = sketch_present_staged_scores[s] = sketch_present_target_scores[s] = 0;
    }
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        sketch_present_point_coord[k] = sketch_present_staged_point_coord[k] = 0;
        sketch_present_target_point_coord[k] = 0;
        sketch_present_point_start[k] = sketch_present_staged_point_start[k] = 0;
        sketch_present_target_point_start[k] = 0;
    }
    // The target's phase, round, word, seconds and point count are kept: the
    // next view overwrites them.
}

void sketch_present_set_reduced_motion(int32_t reduced_motion) {
    sketch_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
}

void sketch_present_stage_fields(int32_t phase, int32_t viewer, int32_t active_mask, int32_t active_count,
                                 int32_t round, int32_t total_rounds, int32_t artist, int32_t group,
                                 int32_t correct_choice, int32_t seconds, int32_t guessed_mask, int32_t guessed_count,
                                 int32_t own_guess, int32_t point_count, int32_t winners, int32_t correct_guessers) {
    sketch_present_staged_phase = phase;
    sketch_present_staged_viewer = viewer;
    sketch_present_staged_active_mask = active_mask;
    sketch_present_staged_active_count = active_count;
    sketch_present_staged_round = round;
    sketch_present_staged_total_rounds = total_rounds;
    sketch_present_staged_artist = artist;
    sketch_present_staged_group = group;
    sketch_present_staged_correct_choice = correct_choice;
    sketch_present_staged_seconds = seconds;
    sketch_present_staged_guessed_mask = guessed_mask;
    sketch_present_staged_guessed_count = guessed_count;
    sketch_present_staged_own_guess = own_guess;
    sketch_present_staged_point_count = point_count;
    sketch_present_staged_winners = winners;
    sketch_present_staged_correct_guessers = correct_guessers;
}

void sketch_present_set_staged_score(int32_t seat, int32_t value) {
    if (seat >= 0 && seat < kSketchSeats) sketch_present_staged_scores[seat] = value;
}

void sketch_present_set_staged_point(int32_t index, int32_t coord, int32_t start) {
    if (index < 0 || index >= kSketchMaxPoints) return;
    sketch_present_staged_point_coord[index] = coord;
    sketch_present_staged_point_start[index] = start != 0 ? 1 : 0;
}

int32_t sketch_present_apply(int32_t revision, int32_t state_hash) {
    int32_t staged = sketch_present_staged_phase;
    if (staged < 1 || staged > 3) return 0;
    if (sketch_present_has_identity != 0) {
        if (revision <= sketch_present_last_revision) return 0;
        if (state_hash == sketch_present_last_hash) {
            sketch_present_last_revision = revision;
            return 0;
        }
    }
    Before old = {sketch_present_target_phase, sketch_present_target_round, sketch_present_viewer,
                  sketch_present_own_guess,    sketch_present_stage,        sketch_present_pending_choice,
                  sketch_present_has_identity != 0};
    sketch_present_last_revision = revision;
    sketch_present_last_hash = state_hash;
    sketch_present_has_identity = 1;
    take_target();

    // Strokes of the current round show at once; a new round's strokes wait
    // for its transition, so the old drawing stays up until then.
    int32_t points = sketch_present_staged_point_count;
    bool same_round = old.target_round == sketch_present_staged_round && !in_transition(old.stage);
    if (same_round && points <= kSketchMaxPoints) {
        sketch_present_point_count = points;
        copy_points(sketch_present_point_coord, sketch_present_point_start, sketch_present_staged_point_coord,
                    sketch_present_staged_point_start);
    }
    if (old.viewer >= 0 && old.viewer != sketch_present_staged_viewer) clear_pick();

    if (!old.had_identity || old.target_phase == 0) {
        take_first_view();
    } else {
        take_change(old);
    }
    return 1;
}

void sketch_present_tick(void) {
    if (sketch_present_pending_choice >= 0 && sketch_present_pending_ticks < kPendingTickLimit) {
        ++sketch_present_pending_ticks;
    }
    if (sketch_present_stage_ticks < 1) return;
    --sketch_present_stage_ticks;
    if (sketch_present_stage == kSketchStageCountUp) count_scores_up();
    if (sketch_present_stage_ticks > 0) return;
    end_stage();
}

int32_t sketch_present_settled(void) {
    return sketch_present_stage_ticks < 1 ? 1 : 0;
}

int32_t sketch_present_submit_choice(int32_t choice, int32_t sequence) {
    if (choice < 0 || choice >= kSketchChoices || sequence < 0) return 0;
    if (sketch_present_pending_choice >= 0 || sketch_present_stage == kSketchStageGameOver) return 0;
    sketch_present_pending_choice = choice;
    sketch_present_pending_sequence = sequence;
    sketch_present_pending_ticks = 0;
    sketch_present_pending_acknowledged = 0;
    set_stage(kSketchStageChecking);
    return 1;
}

int32_t sketch_present_ack(int32_t sequence, int32_t accepted) {
    if (sketch_present_last_ack_sequence >= sequence) return 0;
    sketch_present_last_ack_sequence = sequence;
    if (sequence != sketch_present_pending_sequence) return 1;
    if (accepted != 0) {
        sketch_present_pending_acknowledged = 1;
    } else {
        clear_pick();
        set_stage(kSketchStageIdle);
    }
    return 1;
}

}  // namespace party_games
