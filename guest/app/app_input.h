// The host's own input at seat 0: the in-game shell's intents and the hit
// tests the host's taps go through.
#pragma once

#include <cstdint>

// Intent codes of the in-game shell.
inline constexpr int32_t kIntentLeaveGame = 5;
inline constexpr int32_t kIntentPlayAgain = 6;
inline constexpr int32_t kIntentAskReturn = 9;
inline constexpr int32_t kIntentStay = 10;
inline constexpr int32_t kIntentConfirmReturn = 11;

// 1 when the in-game shell consumed the host's input this tick.
int32_t app_shell_input(void);
// Acts on a shell intent; 1 for every code but 0.
int32_t app_handle_shell_intent(int32_t intent);

// Cell 0..8 of the tic-tac-toe grid under the design point, or -1.
int32_t ttt_board_hit_test(float x, float y);
// 1 when the design point is on go fish's primary button.
int32_t go_fish_primary_button_hit(float x, float y);
// 1 when the design point is on the recovery screen's back button.
int32_t recovery_back_button_hit(float x, float y);
// The maze input word: direction 0..4 (else 0), plus 8 for the bomb.
int32_t maze_input_bits(int32_t direction, int32_t bomb);

// Pointer slot 0 of the host-frame copy on the design canvas, and whether
// it was pressed or released this tick.
struct DesignPoint {
    float x, y;
};
DesignPoint app_pointer_design(int32_t slot);
bool app_pointer_pressed(void);
bool app_pointer_released(void);

// The host's own sequence tag for a pending action of seat 0.
int32_t app_local_sequence_tag(void);

// The entry screen's keyboard, press and release handling; 1 when a released
// entry card ran its action and the tick ends.
int32_t app_entry_input(void);
// Runs the entry action of a card (1 host, 3 quick demo, 4 practice; any
// other does nothing).
void app_run_entry_action(int32_t action);

// The keys of the screens outside a game, by the screen shown: the home,
// join and invite screens, the catalog and the pregame card. 1 when the
// tick ends.
int32_t app_entry_keys(void);
// The game's own keys on the playing screen: tic-tac-toe's digits, the
// maze's directions and bomb (and its d-pad held under the pointer).
void app_game_keys(void);
// A key that acted latches the keys down on every screen, so the screen it
// opens does not take the same press again: none of them acts until it is
// released and pressed again; a key pressed after it acts in its turn.
void app_consume_held_keys(void);

// The catalog's back button: leaves practice, or in a room cancels the
// invite; 1 when it did either (the tick ends).
int32_t app_catalog_back(void);
// Opens the game of a catalog tile: its practice round at once, or in a
// room its pregame card.
void app_catalog_open_slot(int32_t slot);
// The host's mark on a tic-tac-toe cell 0..8, through seat 0's submitter.
void app_host_place_ttt(int32_t cell);
// The maze control under pointer 0 as an input word (a d-pad direction,
// plus 8 on the bomb button); 0 off the controls.
int32_t app_maze_input_at_pointer(void);

// The host seat's steps of a tick: selection upkeep, sketch strokes, rally
// steering, catalog press feedback and the pointer-release actions; 1 when a
// release action ends the tick.
int32_t app_host_seat_input(void);
// The steps before the release actions (app_host_upkeep.cpp).
void app_host_selection_upkeep(void);
void app_host_sketch_strokes(void);
void app_host_rally_steering(void);
void app_host_catalog_press(void);
// On the tick pointer 0 goes down, notes the control of the screen outside
// a game that the press began on; its release acts only on that control.
void app_host_note_press(void);
// Whether pointer 0's press began on a catalog tile.
bool app_host_press_on_tile(void);
// The release actions (app_host_release*.cpp); 1 when the tick ends.
int32_t app_host_release(DesignPoint point);
bool app_host_release_board(DesignPoint point);
bool app_host_release_party(DesignPoint point);
void app_host_release_recovery(DesignPoint point);
// Acts on a recovery screen action (1 try again, 2 back, 32 leave the room)
// as a press and release on its button do; nothing when it is not offered.
void app_recovery_act(int32_t action);
