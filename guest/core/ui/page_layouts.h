// The standard page layouts and the kit's hit tests, in design units.
//
// Every page layout starts from a layout reset and leaves its answer in the
// current rectangle, so none needs a pop and none depends on what the
// previous screen left open.
#pragma once

#include <cstdint>

inline constexpr float kPageMarginX = 40.0f;
inline constexpr float kPageMarginY = 12.0f;
inline constexpr float kPageRightCornerX = 2000.0f - 40.0f - 88.0f;
inline constexpr float kCornerButtonSize = 88.0f;

// The canvas inset 40, 132, 40, 24: (40, 132, 1920, 744).
void ui_root_panel(void);
// The root panel as three columns 24 apart: 2 the left 400-wide strip, 1 the
// 1072-wide main strip, anything else the right 400-wide strip.
void ui_layout_game_column(int32_t column);
// A game column inset 28, 104, 28, 28.
void ui_begin_panel(int32_t column);
// The canvas inset 40, 232, 40, 24 as a row: part 2 the rest after a
// 620-wide strip, anything else that strip.
void ui_layout_standard(int32_t part);
// The footer's two buttons: n 1 or 4 the left half, anything else the right.
void ui_layout_footer_button(int32_t n);
void ui_layout_footer_right_button(void);
// A 440 x 120 button centred at the bottom of the root panel.
void ui_layout_main_button(void);
// A 250 x 250 box centred at the bottom of the right panel.
void ui_layout_side_box_250(void);
// Row n (0 the lowest) of the given height, rows 20 apart from the bottom of
// the right panel.
void ui_layout_side_row(int32_t n, float height);
// Row n of 88-high rows 16 apart from the top of the left panel.
void ui_layout_left_row(int32_t n);
// Slot n of the player grid: two rows of four slots.
void ui_layout_player_slot(int32_t n);

// Hit tests: left and top edges inside, right and bottom edges outside.
int32_t ui_point_in_rect(float rx, float ry, float rw, float rh, float x, float y);
int32_t ui_point_in_layout_rect(float x, float y);
int32_t ui_hit_corner_button(float x, float y);
int32_t ui_point_in_side_box(float x, float y);
