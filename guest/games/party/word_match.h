// Word match: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void word_present_reset(int32_t reduced_motion);
void word_match_sync_presentation(void);
void word_match_scene_draw(int32_t font);

// Choice slot 0..5 under the point, or -1.
int32_t word_match_choice_hit_test(float design_x, float design_y);
// Word id shown in a choice slot.
int32_t word_match_choice_id(int32_t slot);
// Registers the host's pick.
void word_present_submit_local(int32_t word_id);
// Advances the word presentation stages.
void word_present_advance(int32_t ticks);
// Accepts the next reveal.
void word_present_accept_reveal(int32_t revision, int32_t reduced_motion);
}  // namespace party_games
