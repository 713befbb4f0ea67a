// PLACEHOLDER: stands in for sketch guess until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/sketch_guess.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
int32_t sketch_scene_from_present(int32_t viewer) {
    return placeholder_record("sketch_scene_from_present", viewer);
}

// PLACEHOLDER
void sketch_draw_canvas(int32_t font) {
    placeholder_record("sketch_draw_canvas", font);
}

// PLACEHOLDER
void sketch_present_reset(int32_t reduced_motion) {
    placeholder_record("sketch_present_reset", reduced_motion);
}

}  // namespace party_games
