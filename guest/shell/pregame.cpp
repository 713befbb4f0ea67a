// PLACEHOLDER: stands in for the pregame card until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/pregame.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void pregame_draw(void) {
    placeholder_record("pregame_draw");
}

// PLACEHOLDER
void pregame_reset(void) {
    placeholder_record("pregame_reset");
}

// PLACEHOLDER
int32_t pregame_hit_back(float design_x, float design_y) {
    return placeholder_record("pregame_hit_back", design_x, design_y);
}

// PLACEHOLDER
int32_t pregame_hit_right_corner(float design_x, float design_y) {
    return placeholder_record("pregame_hit_right_corner", design_x, design_y);
}

// PLACEHOLDER
void pregame_toggle_help(void) {
    placeholder_record("pregame_toggle_help");
}

// PLACEHOLDER
int32_t pregame_hit_action_button(float design_x, float design_y) {
    return placeholder_record("pregame_hit_action_button", design_x, design_y);
}

// PLACEHOLDER
void pregame_try_start(void) {
    placeholder_record("pregame_try_start");
}

// PLACEHOLDER
void pregame_update_seats(int32_t connected_mask, int32_t connected_count) {
    placeholder_record("pregame_update_seats", connected_mask, connected_count);
}

}  // namespace shell
