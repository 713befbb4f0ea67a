// Entry navigation's state machine: a latch for the keyboard's keys, one for
// activations, and a pointer press that must be released on the same card.
#include "guest/shell/entry_navigation.h"

#include <initializer_list>

#include "guest/core/host_keys.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/guest_state.h"

namespace shell {

namespace {

constexpr int32_t kRouteHome = 0;
constexpr int32_t kRouteQuickDemo = 3;

// The home screen's cards row by row: "Host a game" and "Solo practice"
// above, "Join a game" and "Quick demo" below.
constexpr int32_t kHomeGrid[4] = {1, 4, 2, 3};
constexpr int32_t kHomeColumns = 2;

bool route_open(void) {
    return entry_navigation::route != kRouteHome;
}

// Actions 1, 2 and 4 have routes of their own; any other opens route 3.
void open_route_of(int32_t action) {
    entry_navigation::activation_latched = 1;
    entry_navigation::route = action == 1 || action == 2 || action == 4 ? action : kRouteQuickDemo;
}

}  // namespace

void entry_navigation_reset(void) {
    entry_navigation::route = kRouteHome;
    entry_navigation::focused_action = 1;
    entry_navigation::pressed_action = 0;
    entry_navigation::activation_latched = 0;
    entry_navigation::keyboard_latched = 0;
}

int32_t entry_navigation_route(void) {
    return entry_navigation::route;
}

int32_t entry_navigation_action_valid(int32_t action) {
    return action >= 1 && action <= 4 ? 1 : 0;
}

int32_t entry_navigation_close_route(void) {
    if (!route_open()) return 0;
    // The keys down as it closes stay taken: a key held since it opened
    // the route must not open it again.
    int32_t latched = entry_navigation::keyboard_latched;
    entry_navigation_reset();
    entry_navigation::keyboard_latched = latched;
    return 1;
}

int32_t grid_focus_step(int32_t cell, int32_t columns, int32_t cells, int32_t direction) {
    if (columns < 1 || cell < 0 || cell >= cells) return cell;
    int32_t column = cell % columns;
    int32_t next = cell;
    switch (direction) {
        case 1:
            next = cell - columns;
            break;
        case 2:
            next = column + 1 < columns ? cell + 1 : cell;
            break;
        case 3:
            next = cell + columns;
            break;
        case 4:
            next = column > 0 ? cell - 1 : cell;
            break;
        default:
            break;
    }
    return next >= 0 && next < cells ? next : cell;
}

int32_t entry_navigation_focus_step(int32_t direction) {
    if (route_open()) return 0;
    int32_t cell = 0;
    for (int32_t n = 0; n < 4; ++n) {
        if (kHomeGrid[n] == entry_navigation::focused_action) cell = n;
    }
    entry_navigation::focused_action = kHomeGrid[grid_focus_step(cell, kHomeColumns, 4, direction)];
    return entry_navigation::focused_action;
}

// A key acts once per press: the latch holds the keys down when one acted,
// and a key pressed while another is still held (typing quickly) acts in its
// turn. Of the keys pressed since, close outranks move and move outranks
// activate, so a tick with several new keys does exactly one thing; of
// several arrows the first of up, right, down, left moves.
int32_t entry_navigation_key_group(void) {
    using namespace host_key_bit;
    int32_t pressed = host_keys_unlatched_down(entry_navigation::keyboard_latched) & kNavigation;
    if (pressed == 0) return kKeysNone;
    entry_navigation::keyboard_latched = host_keys_taken_once_down();
    if ((pressed & kEscape) != 0) return kKeysClose;
    if ((pressed & kUp) != 0) return kKeysUp;
    if ((pressed & kRight) != 0) return kKeysRight;
    if ((pressed & kDown) != 0) return kKeysDown;
    if ((pressed & kLeft) != 0) return kKeysLeft;
    if ((pressed & kTab) != 0) return kKeysNext;
    return kKeysActivate;
}

int32_t entry_keys_direction(int32_t group) {
    return group >= kKeysUp && group <= kKeysLeft ? group - kKeysUp + 1 : 0;
}

int32_t entry_navigation_answer_keys(int32_t group) {
    if (group == kKeysClose || (group == kKeysLeft && route_open())) {
        entry_navigation_close_route();
        return 0;
    }
    if (group == kKeysActivate) return route_open() ? 0 : entry_navigation::focused_action;
    int32_t direction = entry_keys_direction(group);
    if (direction != 0) entry_navigation_focus_step(direction);
    return 0;
}

int32_t entry_navigation_keys(void) {
    return entry_navigation_answer_keys(entry_navigation_key_group());
}

int32_t entry_navigation_activate_focused(int32_t action) {
    if (route_open() || entry_navigation_action_valid(action) == 0 || entry_navigation::activation_latched != 0) {
        return 0;
    }
    open_route_of(action);
    entry_navigation::pressed_action = 0;
    return 1;
}

void entry_navigation_clear_activation(void) {
    entry_navigation::activation_latched = 0;
}

int32_t entry_navigation_pointer_press(float x, float y) {
    if (route_open() || entry_navigation::pressed_action != 0) return 0;
    int32_t action = entry_navigation_action_at(x, y);
    if (action == 0) return 0;
    entry_navigation::pressed_action = action;
    entry_navigation::focused_action = action;
    return action;
}

int32_t entry_navigation_activate_pressed(float x, float y) {
    int32_t action = entry_navigation::pressed_action;
    entry_navigation::pressed_action = 0;
    if (action == 0 || entry_navigation::activation_latched != 0) return 0;
    if (entry_navigation_hit_action(action, x, y) == 0) return 0;
    open_route_of(action);
    return action;
}

int32_t entry_navigation_hit_action(int32_t action, float x, float y) {
    if (entry_navigation_action_valid(action) == 0) return 0;
    ui_layout_home_screen(action);
    return ui_point_in_layout_rect(x, y);
}

int32_t entry_navigation_action_at(float x, float y) {
    if (route_open()) return 0;
    for (int32_t action : {4, 1, 2, 3}) {
        if (entry_navigation_hit_action(action, x, y) != 0) return action;
    }
    return 0;
}

int32_t entry_navigation_hit_close_button(float x, float y) {
    ui_layout_main_button();
    return ui_point_in_layout_rect(x, y);
}

int32_t entry_navigation_is_pressed(int32_t action) {
    return entry_navigation::pressed_action == action ? 1 : 0;
}

int32_t entry_navigation_is_focused(int32_t action) {
    return entry_navigation::focused_action == action ? 1 : 0;
}

}  // namespace shell
