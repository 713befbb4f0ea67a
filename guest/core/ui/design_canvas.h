// The design canvas: every guest screen is laid out on 2000 x 900 design
// units, scaled by min(w / 2000, h / 900) into a window of logical size
// w x h and centred in it, with bars on two sides.
//
// These are the unguarded forms of the mapping: for a size that is not
// positive the scale is 1 and the offsets still follow the formula, so a
// 0 x 0 window puts the canvas at (-1000, -450).
#pragma once

#include <cstdint>

inline constexpr float kDesignWidth = 2000.0f;
inline constexpr float kDesignHeight = 900.0f;

// The canvas scale for a logical size; 1 when either side is not positive.
float ui_design_scale(float w, float h);
float ui_canvas_scale(float w, float h);

// Where the canvas's top-left lies in the window.
float ui_canvas_offset_x(float w, float h);
float ui_canvas_offset_y(float w, float h);

// A logical position as a position on the canvas: (v - offset) / scale.
float ui_logical_to_canvas_x(float x, float w, float h);
float ui_logical_to_canvas_y(float y, float w, float h);

// 1 when the logical point lies on the canvas (left and top edges inside,
// right and bottom edges outside).
int32_t ui_point_in_canvas(float x, float y, float w, float h);
