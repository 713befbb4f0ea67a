// The page chrome every room game shares: the fixed page slots, the
// backdrop and column cards under a game, the top bar with its back and help
// buttons, title and turn banner, the connection strip, the three modal
// dialogs and the side columns' headings. Everything is in design units on
// the 2000 x 900 canvas; hit tests are half-open (left and top edges inside,
// right and bottom edges outside).
#pragma once

#include <cstdint>

namespace shell {

// Page slots: 1 title pill, 2 status strip, 3 right corner button, 4 left
// corner button, 5 modal card. Lays the page out from the whole canvas
// (the kit's layout state reset) and leaves the slot as the current
// rectangle; any other slot leaves the whole canvas.
void ui_layout_page(int32_t slot);

float ui_page_title_x(void);
float ui_page_title_y(void);
float ui_page_title_w(void);
float ui_page_title_h(void);
float ui_page_status_x(void);
float ui_page_status_y(void);
float ui_page_status_w(void);
float ui_page_status_h(void);
float ui_page_right_button_x(void);
float ui_page_right_button_y(void);
float ui_page_right_button_w(void);
float ui_page_right_button_h(void);
float ui_page_left_button_x(void);
float ui_page_left_button_y(void);
float ui_page_left_button_w(void);
float ui_page_left_button_h(void);

// The help (slot 3) and back (slot 4) buttons of the top bar.
int32_t game_shell_hit_menu_button(float x, float y);
int32_t game_shell_hit_back_button(float x, float y);
// A dialog button of the shared row, y 570 to 690.
int32_t ui_hit_dialog_button(float x, float y, float left, float width);
int32_t game_shell_hit_dialog_left(float x, float y);
int32_t game_shell_hit_dialog_right(float x, float y);

// The status the turn banner shows: the shell's, but play while the board
// still plays out the move that ended the game.
int32_t game_shell_banner_status(void);
// String keys of the shell's texts, chosen from game_shell_state.
uint32_t game_shell_title(void);
uint32_t game_shell_turn_banner(void);
uint32_t game_shell_connection_text(void);
uint32_t game_shell_rules_hint(void);
uint32_t game_shell_rules_text(void);

// Drawing. frame_begin and update bracket a game's own screen.
void game_shell_draw_backdrop(void);
void game_shell_frame_begin(void);
void game_shell_update(void);
void game_shell_draw_hud(void);
void game_shell_draw_status_strip(void);
void game_shell_draw_help_dialog(void);
void game_shell_draw_leave_dialog(void);
void game_shell_draw_results_dialog(void);
void game_shell_draw_section_headings(void);

}  // namespace shell
