// What word match's host screen shares between its presentation, scene,
// renderer and hit test: the presentation's stages, the scene's setters and
// reads, the word and prompt texts, and where the prompt card and the six
// word cells lie on the design canvas.
#pragma once

#include <cstdint>

namespace party_games {

inline constexpr int32_t kWordSlots = 6;
inline constexpr int32_t kWordSeats = 8;
inline constexpr int32_t kWordRounds = 5;

// Stages of `word_present_stage`.
enum WordStage : int32_t {
    kWordStageIdle = 0,
    kWordStagePrompt = 1,    // the new prompt card slides in and fades up
    kWordStagePickSent = 2,  // the host's pick was sent
    kWordStageLocked = 3,    // the pick is locked, waiting for the others
    kWordStageReveal = 4,    // the seats' words appear one after another
    kWordStageMatches = 5,   // matches shown
    kWordStageMatchesHeld = 6,
    kWordStagePoints = 7,  // the scores count up
    kWordStageNextRound = 8,
    kWordStageOver = 9,  // match over
};

// Presentation (word_match_present.cpp).
// Ticks a timed stage lasts: 18, or 1 with reduced motion.
int32_t word_present_stage_duration(void);
void word_present_set_stage(int32_t stage);
// 1 when an update of this revision, game identity, reveal sequence and
// round number may be taken.
int32_t word_present_accepts(int32_t revision, int32_t identity, int32_t sequence, int32_t round);
// Takes an update whose target scores and words are already stored: 1
// taken, 0 refused by the gate.
int32_t word_present_take_update(int32_t revision, int32_t identity, int32_t sequence, int32_t round,
                                 int32_t submitted_mask, int32_t finished);
// The phase the screen shows for the authoritative phase: the reveal stays
// on screen until the presentation reaches the match's end.
int32_t word_present_scene_phase(int32_t authoritative_phase);

// Scene record (word_match_scene.cpp).
void word_scene_reset(void);
void word_scene_set_status(int32_t phase, int32_t viewer, int32_t round, int32_t seconds, int32_t prompt,
                           int32_t submitted_mask, int32_t submitted_count, int32_t own_choice);
void word_scene_set_reveal_seconds(int32_t seconds);
void word_scene_set_choice(int32_t slot, int32_t choice_id);
void word_scene_set_seat(int32_t seat, int32_t score, int32_t word);
void word_scene_set_result(int32_t winners, int32_t ready, int32_t can_rematch);
void word_scene_set_active_mask(int32_t mask);
int32_t word_scene_mask_has_seat(int32_t mask, int32_t seat);
// 1 when the slot's word is shown for more than one seat.
int32_t word_scene_choice_matched(int32_t slot);
// 1 when the viewer's shown word is also another seat's.
int32_t word_scene_viewer_matched(void);

// Layout (word_match_input.cpp): the rectangle becomes the kit's current
// layout rectangle.
void word_match_layout_prompt_card(void);
void word_match_layout_choice_grid(int32_t slot);

}  // namespace party_games
