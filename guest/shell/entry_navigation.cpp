// PLACEHOLDER: stands in for entry navigation and the home screen until the
// real code lands. Each function records its call and arguments and returns
// the answer a test set for it, else 0.
#include "guest/shell/entry_navigation.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void entry_navigation_reset(void) {
    placeholder_record("entry_navigation_reset");
}

// PLACEHOLDER
int32_t entry_navigation_route(void) {
    return placeholder_record("entry_navigation_route");
}

// PLACEHOLDER
void shell_draw_home_screen(void) {
    placeholder_record("shell_draw_home_screen");
}

// PLACEHOLDER
void entry_navigation_close_route(void) {
    placeholder_record("entry_navigation_close_route");
}

// PLACEHOLDER
int32_t entry_navigation_keys(void) {
    return placeholder_record("entry_navigation_keys");
}

// PLACEHOLDER
int32_t entry_navigation_activate_focused(int32_t action) {
    return placeholder_record("entry_navigation_activate_focused", action);
}

// PLACEHOLDER
void entry_navigation_clear_activation(void) {
    placeholder_record("entry_navigation_clear_activation");
}

// PLACEHOLDER
void entry_navigation_pointer_press(float design_x, float design_y) {
    placeholder_record("entry_navigation_pointer_press", design_x, design_y);
}

// PLACEHOLDER
int32_t entry_navigation_activate_pressed(float design_x, float design_y) {
    return placeholder_record("entry_navigation_activate_pressed", design_x, design_y);
}

// PLACEHOLDER
int32_t entry_navigation_hit_close_button(float design_x, float design_y) {
    return placeholder_record("entry_navigation_hit_close_button", design_x, design_y);
}

}  // namespace shell
