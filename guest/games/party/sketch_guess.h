// Sketch guess (game id 7): its rules and seat view, and the operations of
// its screen the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// --- Rules and seat view (sketch_guess_rules.cpp, sketch_guess_snapshot.cpp)
// As many rounds as playing seats; each seat draws once. The artist sees
// one word of a group of six and draws it on a 32 x 24 grid by stroke
// points (a cell number column + 32 x row, 0..767); the others pick one of
// the six words. A round reveals once every guesser picked or its 20-second
// timer ran out; each right guess scores 2 for the guesser and 1 for the
// artist, the word stays shown 3 seconds, and after the last round every
// seat with the highest total wins. A seat whose phone is gone is not
// waited for: its turn to draw comes once it is back, the round ends once
// every connected guesser has picked, the artist leaving ends its round at
// once, and the game ends when fewer than two connected players are left or
// none of them has still to draw.
inline constexpr int32_t kSketchColumns = 32;
inline constexpr int32_t kSketchRows = 24;
inline constexpr int32_t kSketchCells = kSketchColumns * kSketchRows;
inline constexpr int32_t kSketchMaxPoints = 78;
inline constexpr int32_t kSketchChoices = 6;
inline constexpr int32_t kSketchDrawSeconds = 20;
inline constexpr int32_t kSketchRevealSeconds = 3;
inline constexpr int32_t kSketchViewWords = 64;
// The view's first stroke word; each holds two packed points.
inline constexpr int32_t kSketchFirstPointWord = 25;
// A packed point: the cell, plus this when it starts a stroke.
inline constexpr int32_t kSketchStrokeStartFlag = 1024;

// Every field to its idle value: phase 0, artist and word -1, no seats.
void sketch_guess_reset(void);
// 1 started, 0 refused (seed below 1, a mask above 255, a count outside
// 2..8 or one that is not the mask's).
int32_t sketch_guess_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The artist's stroke point (pen 1 starts a stroke): 12 outside the drawing
// phase, 4 any other seat, 11 a cell outside 0..767 or a pen outside 0..1,
// 8 the round's 79th point, else 0.
int32_t sketch_guess_apply_point(int32_t seat, int32_t coord, int32_t pen);
// A guesser's pick: 12 outside the drawing phase, 3 a seat that does not
// play, 4 the artist, 11 a choice outside 0..5, 6 a second guess, else 0.
// The last connected guesser's pick reveals the round at once.
int32_t sketch_guess_submit(int32_t seat, int32_t choice);
// A playing seat's phone has gone: the round is revealed at once when it
// was the artist's, or when every guesser still connected has picked.
void sketch_guess_seat_left(int32_t seat);
// The playing seats held for phones that have gone.
int32_t sketch_guess_away_mask(void);
// The view's away word: the playing seats gone (bits 0..7) and those whose
// phones are reconnecting within their grace (bits 8..15).
int32_t sketch_guess_away_word(void);
// Advances the round clock by `ticks` (at most 3,600 count): 1 when a timer
// or the phase changed, else 0; nothing while `hold` is set.
int32_t sketch_guess_advance_clock(int32_t ticks, int32_t hold);
// 1 when bit `seat` (0..7) of a non-negative mask is set.
int32_t sketch_guess_mask_has_seat(int32_t mask, int32_t seat);
// 2 to the power n for n in 0..30, else 0.
int32_t sketch_guess_pow2(int32_t n);
// The c-th playing seat in seat order for c = (seed mod count + round) mod
// count; -1 when there is none.
int32_t sketch_guess_artist_for_round(int32_t round);
// Who draws the next round: the first seat in that order that has not
// drawn and whose phone is there; -1 when there is none.
int32_t sketch_guess_next_artist(void);
// The round's word group, (seed + round) mod 2, and its word as a choice
// of that group, (seed + 3 x (round mod 2) + round div 2) mod 6: no word
// comes twice in the rounds 0..7 of one seed. Any round, even a negative
// one from a restored state, gives a group 0..1 and a choice 0..5.
int32_t sketch_guess_group_for_round(int32_t round);
int32_t sketch_guess_word_for_round(int32_t round);
void sketch_guess_begin_round(void);
void sketch_guess_reveal(void);
void sketch_guess_finish(void);
// String key of a word: group 0 the animals, any other group the things;
// "" for a choice outside 0..5.
uint32_t sketch_choice_label(int32_t group, int32_t choice);
// The artist's ink, the round's room for points as the host's screen and
// the phone page show it: "Ink", the points left followed by "left", and
// "Out of ink: the picture is done" once there is none.
uint32_t sketch_ink_label_key(void);
uint32_t sketch_ink_left_key(void);
uint32_t sketch_out_of_ink_key(void);
// What the artist is told at its round's reveal: "The others' guesses are
// in." when every guesser picked, else "Time's up." (the timer ran out).
uint32_t sketch_artist_reveal_key(int32_t every_guess_in);
// What every screen says while a round is revealed whose artist's phone has
// gone (its leaving ended the round): "A friend dropped out".
uint32_t sketch_artist_gone_key(void);
// Fills the 64 words a playing seat sees; 0 (and no words) for any other.
int32_t sketch_guess_build_snapshot(int32_t seat);
// h = revision * 31 + seat * 37 + 19, then h * 43 + word over the 64 words
// built last (build the view first).
int32_t sketch_guess_snapshot_hash(int32_t seat, int32_t revision);
// A point as the view packs it: its cell, + 1024 when it starts a stroke;
// 0 at or above the point count.
int32_t sketch_guess_packed_point(int32_t index);
// Hash of the game's state; the host's presentation takes it as its change
// detector.
int32_t sketch_guess_state_hash(void);
// --- end of the rules and seat view

// --- Host screen (sketch_guess_present.cpp, _scene, _render, _input)
// 1 when the scene was filled from the presentation for the viewer.
int32_t sketch_scene_from_present(int32_t viewer);
void sketch_draw_canvas(int32_t font);

// Resets the sketch presentation.
void sketch_present_reset(int32_t reduced_motion);
// Canvas cell under the point, or -1.
int32_t sketch_hit_canvas(float design_x, float design_y);
// Guess choice under the point, or -1.
int32_t sketch_guess_choice_hit_test(float design_x, float design_y);
// Shows the host's guess pending: 1 registered, 0 refused (a choice
// outside 0..5, a negative sequence, a pick already pending, the game over).
int32_t sketch_present_submit_choice(int32_t choice, int32_t sequence);
// Answers the host's pending guess: 1 for a new sequence, 0 for one
// answered before; a refusal clears the pick.
int32_t sketch_present_ack(int32_t sequence, int32_t accepted);
// Advances the sketch presentation.
void sketch_present_tick(void);
// 1 when no timed stage runs (the reveal and count-up over).
int32_t sketch_present_settled(void);
// Who draws as the host's screen shows it, for the turn banner: the artist
// while the screen shows a round being drawn, -1 while it still shows a
// reveal (the last round's word) or no round; before the presentation's
// first view, the game's own artist during its drawing phase.
int32_t sketch_present_turn_seat(void);
// Stages the sketch scene for a viewer; 0 when nothing was staged.
int32_t sketch_scene_stage(int32_t viewer, int32_t mode);
// The sketch presentation's reduced motion.
void sketch_present_set_reduced_motion(int32_t reduced_motion);
// Hands the staged scene to the presentation.
void sketch_scene_to_present(void);
// Applies the staged scene.
int32_t sketch_present_apply(int32_t revision, int32_t state_hash);
// --- end of the host screen
}  // namespace party_games
