// PLACEHOLDER: stands in for overhead rally until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/overhead_rally.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void rally_scene_clear_pointers(void) {
    placeholder_record("rally_scene_clear_pointers");
}

// PLACEHOLDER
void rally_present_reset(int32_t reduced_motion) {
    placeholder_record("rally_present_reset", reduced_motion);
}

// PLACEHOLDER
void rally_scene_stage(int32_t viewer, int32_t mode) {
    placeholder_record("rally_scene_stage", viewer, mode);
}

// PLACEHOLDER
void rally_render(int32_t font) {
    placeholder_record("rally_render", font);
}

// PLACEHOLDER
void rally_scene_build_track_art(void) {
    placeholder_record("rally_scene_build_track_art");
}

}  // namespace party_games
