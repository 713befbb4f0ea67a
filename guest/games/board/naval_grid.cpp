// PLACEHOLDER: stands in for naval grid until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/board/naval_grid.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void naval_present_reset(void) {
    placeholder_record("naval_present_reset");
}

// PLACEHOLDER
void naval_scene_load_view(int32_t viewer, int32_t results) {
    placeholder_record("naval_scene_load_view", viewer, results);
}

// PLACEHOLDER
void naval_render(int32_t font) {
    placeholder_record("naval_render", font);
}

}  // namespace board_games
