// PLACEHOLDER: stands in for maze bombers until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/maze_bombers.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void maze_present_reset(void) {
    placeholder_record("maze_present_reset");
}

// PLACEHOLDER
void maze_refresh_host_view(void) {
    placeholder_record("maze_refresh_host_view");
}

// PLACEHOLDER
void maze_render(int32_t font) {
    placeholder_record("maze_render", font);
}

// PLACEHOLDER
int32_t maze_dpad_hit_test(float design_x, float design_y) {
    return placeholder_record("maze_dpad_hit_test", design_x, design_y);
}

// PLACEHOLDER
void maze_present_tick(void) {
    placeholder_record("maze_present_tick");
}

// PLACEHOLDER
int32_t maze_scene_hash(void) {
    return placeholder_record("maze_scene_hash");
}

// PLACEHOLDER
void maze_present_apply(int32_t revision, int32_t scene_hash, int32_t reduced_motion) {
    placeholder_record("maze_present_apply", revision, scene_hash, reduced_motion);
}

}  // namespace party_games
