// PLACEHOLDER: stands in for go fish's screen until it lands. Each function
// records its call and arguments and returns the answer a test set for it,
// else 0.
#include "guest/games/board/go_fish.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void go_fish_render(int32_t font) {
    placeholder_record("go_fish_render", font);
}

// PLACEHOLDER
int32_t go_fish_button_x(void) {
    return placeholder_record("go_fish_button_x");
}

// PLACEHOLDER
int32_t go_fish_button_y(void) {
    return placeholder_record("go_fish_button_y");
}

// PLACEHOLDER
int32_t go_fish_button_w(void) {
    return placeholder_record("go_fish_button_w");
}

// PLACEHOLDER
int32_t go_fish_button_h(void) {
    return placeholder_record("go_fish_button_h");
}

// PLACEHOLDER
void go_fish_set_primary_pressed(int32_t pressed) {
    placeholder_record("go_fish_set_primary_pressed", pressed);
}

// PLACEHOLDER
int32_t go_fish_hit_rank_button(float design_x, float design_y) {
    return placeholder_record("go_fish_hit_rank_button", design_x, design_y);
}

// PLACEHOLDER
int32_t go_fish_target_hit_test(float design_x, float design_y) {
    return placeholder_record("go_fish_target_hit_test", design_x, design_y);
}

}  // namespace board_games
