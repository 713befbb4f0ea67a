// Word match: the operations the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// --- The host's screen (word_match_present, _scene, _render, _input and
// _words; word_match_screen.h holds what they share).
// Presentation back to no game; called on every new session and on the
// return to the lobby.
void word_present_reset(int32_t reduced_motion);
// The scene record rebuilt from the game and the presentation, then drawn.
void word_match_sync_presentation(void);
void word_match_scene_draw(int32_t font);
// Choice slot 0..5 under the design-canvas point, or -1.
int32_t word_match_choice_hit_test(float design_x, float design_y);
// Choice id of the word in slot 0..5 this round; 0 for any other slot.
int32_t word_match_choice_id(int32_t slot);
// The host's own pick (a choice id), shown before its command is answered.
void word_present_submit_local(int32_t choice_id);
// Steps the presentation's stage timer up to 120 times.
void word_present_advance(int32_t ticks);
// Takes the game's state for this session revision when it is newer than
// the one shown: 1 taken, 0 refused.
int32_t word_present_accept_reveal(int32_t revision, int32_t reduced_motion);
// --- end of the host's screen
}  // namespace party_games
