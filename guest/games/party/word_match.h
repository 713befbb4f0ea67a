// Word match: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void word_present_reset(int32_t reduced_motion);
void word_match_sync_presentation(void);
void word_match_scene_draw(int32_t font);

}  // namespace party_games
