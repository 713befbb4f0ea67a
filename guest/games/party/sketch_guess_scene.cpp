// Sketch guess's scene record, the only input of its renderer: staged from
// the authoritative game for one playing seat (the word hidden from a
// guesser until the reveal), handed to the presentation, and filled back
// from the presentation's shown copy for drawing.
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"

namespace party_games {

// Moves one player's view of the game between three sets of globals: the live game's, this scene
// record and the presentation's. On the way out, sketch_scene_stage fills the record from the game
// and sketch_scene_to_present pushes that record on, so staging has to come first. On the way
// back, sketch_scene_from_present overwrites the same record with what the presentation currently
// shows. Because both directions share one record, whatever was staged is lost once the shown copy
// is read back.
int32_t sketch_scene_mask_has_seat(int32_t mask, int32_t seat) {
    if (mask < 0 || seat < 0 || seat >= kSketchSeats) return 0;
    return (mask >> seat & 1) != 0 ? 1 : 0;
}

// Viewer, artist, word and own guess go to -1 rather than 0, because 0 is a real seat or choice;
// masks and counts are empty at 0.
void sketch_scene_reset(void) {
    sketch_scene_phase = 0, sketch_scene_viewer = -1, sketch_scene_active_mask = 0, sketch_scene_active_count = 0;
    sketch_scene_round = 0, sketch_scene_total_rounds = 0, sketch_scene_artist = -1, sketch_scene_group = 0;
    sketch_scene_correct_choice = -1, sketch_scene_seconds = 0, sketch_scene_guessed_mask = 0;
    sketch_scene_guessed_count = 0, sketch_scene_own_guess = -1, sketch_scene_point_count = 0;
    sketch_scene_winners = 0, sketch_scene_correct_guessers = 0;
    sketch_scene_ready = 0, sketch_scene_can_rematch = 0;
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_scene_scores[s] = 0;
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) sketch_scene_point_coord[k] = sketch_scene_point_start[k] = 0;
}

// The feed passes the viewer and its mode, which is the rematch flag: the
// host's screen offers no rematch of its own (the results card does).
int32_t sketch_scene_stage(int32_t viewer, int32_t can_rematch) {
    // The range test must come first, since the seat then indexes the active array. A refused
    // viewer also clears the record, so nothing staged earlier for another seat, such as the word,
    // stays behind.
    if (viewer < 0 || viewer >= kSketchSeats || sketch_guess_active[viewer] == 0) {
        sketch_scene_reset();
        return 0;
    }
    int32_t phase = sketch_guess_phase;
    sketch_scene_phase = phase >= 1 && phase <= 3 ? phase : 0;
    sketch_scene_viewer = viewer;
    sketch_scene_active_mask = sketch_guess_active_mask;
    sketch_scene_active_count = sketch_guess_active_count;
    // The game counts rounds from 0 and the record from 1. With four players, indexes 0 to 3
    // become rounds 1 to 4 of 4, as the total is the player count.
    sketch_scene_round = sketch_guess_round_index + 1;
    sketch_scene_total_rounds = sketch_guess_active_count;
    sketch_scene_artist = sketch_guess_artist_seat;
    sketch_scene_group = sketch_guess_group;
    // Phase 1 is drawing. With seat 2 as artist, viewer 5 gets -1 for the word while phase is 1
    // and the real choice from phase 2 on; viewer 2 gets it throughout.
    bool sees_word = viewer == sketch_guess_artist_seat || phase != 1;
    sketch_scene_correct_choice = sees_word ? sketch_guess_correct_choice : -1;
    sketch_scene_seconds = sketch_guess_remaining_seconds;
    sketch_scene_guessed_mask = sketch_guess_guessed_mask;
    sketch_scene_guessed_count = sketch_guess_guessed_count;
    // Only the viewer's own pick enters the record; of the others it learns who has guessed,
    // through the mask, but not what.
    sketch_scene_own_guess = sketch_guess_guess[viewer];
    sketch_scene_point_count = sketch_guess_point_count;
    sketch_scene_winners = sketch_guess_winners_mask;
    sketch_scene_correct_guessers = sketch_guess_correct_guessers_mask;
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_scene_scores[s] = sketch_guess_scores[s];
    // Every slot is copied, not just the first point_count, so points left from a longer earlier
    // drawing are overwritten.
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        sketch_scene_point_coord[k] = sketch_guess_point_coord[k];
        sketch_scene_point_start[k] = sketch_guess_point_start[k] != 0 ? 1 : 0;
    }
    sketch_scene_ready = phase != 0 ? 1 : 0;
    sketch_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    return 1;
}

// The sixteen scalars are all int32_t, so the compiler would not notice two swapped arguments:
// keep their order in step with the declaration. The ready and rematch flags are not passed on;
// sketch_scene_from_present sets them itself.
void sketch_scene_to_present(void) {
    sketch_present_stage_fields(sketch_scene_phase, sketch_scene_viewer, sketch_scene_active_mask,
                                sketch_scene_active_count, sketch_scene_round, sketch_scene_total_rounds,
                                sketch_scene_artist, sketch_scene_group, sketch_scene_correct_choice,
                                sketch_scene_seconds, sketch_scene_guessed_mask, sketch_scene_guessed_count,
                                sketch_scene_own_guess, sketch_scene_point_count, sketch_scene_winners,
                                sketch_scene_correct_guessers);
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_present_set_staged_score(s, sketch_scene_scores[s]);
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        sketch_present_set_staged_point(k, sketch_scene_point_coord[k], sketch_scene_point_start[k]);
    }
}

// The render entry passes the host's seat, 0, which is also "no rematch
// offered here".
int32_t sketch_scene_from_present(int32_t can_rematch) {
    // Unlike a refused staging, this leaves the record as it was.
    if (sketch_present_is_viewer() == 0) return 0;
    sketch_scene_phase = sketch_present_phase;
    sketch_scene_viewer = sketch_present_viewer;
    sketch_scene_active_mask = sketch_present_active_mask;
    sketch_scene_active_count = sketch_present_active_count;
    sketch_scene_round = sketch_present_round;
    sketch_scene_total_rounds = sketch_present_total_rounds;
    sketch_scene_artist = sketch_present_artist;
    sketch_scene_group = sketch_present_group;
    // No hiding happens here: the word is taken as the presentation holds it, so the decision made
    // at staging is what counts.
    sketch_scene_correct_choice = sketch_present_correct_choice;
    sketch_scene_seconds = sketch_present_seconds;
    sketch_scene_guessed_mask = sketch_present_guessed_mask;
    sketch_scene_guessed_count = sketch_present_guessed_count;
    sketch_scene_own_guess = sketch_present_own_guess;
    sketch_scene_point_count = sketch_present_point_count;
    sketch_scene_winners = sketch_present_winners;
    sketch_scene_correct_guessers = sketch_present_correct_guessers;
    for (int32_t s = 0; s < kSketchSeats; ++s) sketch_scene_scores[s] = sketch_present_scores[s];
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        sketch_scene_point_coord[k] = sketch_present_point_coord[k];
        sketch_scene_point_start[k] = sketch_present_point_start[k];
    }
    sketch_scene_ready = 1;
    sketch_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    return 1;
}

}  // namespace party_games
