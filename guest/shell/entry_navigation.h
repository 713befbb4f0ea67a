// Entry navigation: which home-screen card has the keyboard focus, which is
// held under the pointer, and which route (the screen or mode behind a card)
// is open. Route and action numbers agree: 1 host a game, 2 join a game,
// 3 quick demo, 4 solo practice; route 0 is the home screen.
#pragma once

#include <cstdint>

namespace shell {

// Route 0, focus on card 1, nothing pressed, both latches clear.
void entry_navigation_reset(void);
// The open route: 0 home, 1 hosting, 2 joining, 3 quick demo, 4 solo practice.
int32_t entry_navigation_route(void);

// 1 for the actions 1..4.
int32_t entry_navigation_action_valid(int32_t action);
// Closes the open route (focus back on card 1): 1, or 0 when none was open.
int32_t entry_navigation_close_route(void);
// The card beside the focused one in a direction (1 up, 2 right, 3 down,
// 4 left) on the two-by-two home screen, the focus staying put at an edge:
// the new focus, or 0 when a route is open.
int32_t entry_navigation_focus_step(int32_t direction);
// Cell `cell` of a grid of `cells` laid out row by row, `columns` wide,
// stepped one place in a direction (1 up, 2 right, 3 down, 4 left); the
// same cell at an edge, or where the row below has no cell under it.
int32_t grid_focus_step(int32_t cell, int32_t columns, int32_t cells, int32_t direction);
// The navigation keys by what they ask: close (Escape), move in the
// direction of an arrow, go to the next choice (Tab), or activate (Return,
// Space). A group is given once
// per press; the next needs every one of the keys released first.
enum EntryKeys : int32_t {
    kKeysNone = 0,
    kKeysClose = 1,
    kKeysActivate = 3,
    kKeysUp = 4,
    kKeysRight = 5,
    kKeysDown = 6,
    kKeysLeft = 7,
    kKeysNext = 8,
};
int32_t entry_navigation_key_group(void);
// The direction of an arrow's group (1 up, 2 right, 3 down, 4 left), else 0.
int32_t entry_keys_direction(int32_t group);
// The home screen's answer to a key group: close the open route (Escape, or
// Left on a route's screen, which has no choices to move between), move the
// focus, or give the focused action when the group is an activation on the
// home screen (else 0).
int32_t entry_navigation_answer_keys(int32_t group);
// The same for this tick's key group.
int32_t entry_navigation_keys(void);
// Opens the route of a keyboard-chosen action: 1 when it did.
int32_t entry_navigation_activate_focused(int32_t action);
// Clears the activation latch (a new pointer press may activate again).
void entry_navigation_clear_activation(void);
// A press on the cards: the card under the point becomes pressed and
// focused; the card, or 0.
int32_t entry_navigation_pointer_press(float design_x, float design_y);
// A release: the pressed card's action when the release lands on that same
// card (its route is then open), else 0. The press is cleared either way.
int32_t entry_navigation_activate_pressed(float design_x, float design_y);
// 1 when the point lies in the card of a valid action.
int32_t entry_navigation_hit_action(int32_t action, float design_x, float design_y);
// The card under the point, tested 4, 1, 2, 3; 0 when a route is open.
int32_t entry_navigation_action_at(float design_x, float design_y);
// 1 when the point is on the join screen's centred "Back" button.
int32_t entry_navigation_hit_close_button(float design_x, float design_y);
int32_t entry_navigation_is_pressed(int32_t action);
int32_t entry_navigation_is_focused(int32_t action);

// The home screen's layout: cards 1..4 by action, 10 the header, 11 the
// picture card; leaves the rectangle as the kit's current rectangle.
void ui_layout_home_screen(int32_t type);
void shell_draw_home_screen(void);

}  // namespace shell
