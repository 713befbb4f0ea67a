// Entry navigation's state machine: one latch for the keyboard, one for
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
    entry_navigation_reset();
    return 1;
}

int32_t entry_navigation_focus_next(void) {
    if (route_open()) return 0;
    int32_t focus = entry_navigation::focused_action;
    entry_navigation::focused_action = focus >= 1 && focus <= 3 ? focus + 1 : 1;
    return entry_navigation::focused_action;
}

// Close outranks move, and move outranks activate, so a tick with several
// keys down does exactly one thing.
int32_t entry_navigation_key_group(void) {
    using namespace host_key;
    bool activate = host_key_down(kReturn) || host_key_down(kSpace);
    bool move = host_key_down(kRight) || host_key_down(kDown);
    bool close = host_key_down(kEscape) || host_key_down(kLeft);
    if (!activate && !move && !close) {
        entry_navigation::keyboard_latched = 0;
        return kKeysNone;
    }
    if (entry_navigation::keyboard_latched != 0) return kKeysNone;
    entry_navigation::keyboard_latched = 1;
    if (close) return kKeysClose;
    return move ? kKeysMove : kKeysActivate;
}

int32_t entry_navigation_answer_keys(int32_t group) {
    switch (group) {
        case kKeysClose:
            entry_navigation_close_route();
            return 0;
        case kKeysMove:
            entry_navigation_focus_next();
            return 0;
        case kKeysActivate:
            return route_open() ? 0 : entry_navigation::focused_action;
        default:
            return 0;
    }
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
