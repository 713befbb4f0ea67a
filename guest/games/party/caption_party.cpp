// PLACEHOLDER: stands in for caption party until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/caption_party.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void caption_present_reset(int32_t reduced_motion) {
    placeholder_record("caption_present_reset", reduced_motion);
}

// PLACEHOLDER
int32_t caption_scene_from_present(int32_t viewer) {
    return placeholder_record("caption_scene_from_present", viewer);
}

// PLACEHOLDER
void caption_scene_draw(int32_t font) {
    placeholder_record("caption_scene_draw", font);
}

}  // namespace party_games
