// The design canvas: every guest screen is laid out on 2000 x 900 design
// units, scaled by min(w / 2000, h / 900) into a window of logical size
// w x h and centred in it, with bars on two sides.
//
// The mapping comes in two forms. The canvas forms (ui_canvas_*) are
// unguarded: for a size that is not positive the scale is 1 and the offsets
// still follow the formula, so a 0 x 0 window puts the canvas at
// (-1000, -450). The design forms (ui_design_*, ui_logical_to_design_*)
// are guarded: their offsets are 0 for such a size. Atlas cell draws and
// the tick's pointer conversions use the guarded forms; sprite draws in
// design units, the pointer-to-canvas getters and the canvas hit test use
// the unguarded ones.
#pragma once

#include <cstdint>

inline constexpr float kDesignWidth = 2000.0f;
inline constexpr float kDesignHeight = 900.0f;

// The canvas scale for a logical size; 1 when either side is not positive.
float ui_design_scale(float w, float h);
float ui_canvas_scale(float w, float h);

// Where the canvas's top-left lies in the window.
float ui_design_offset_x(float w, float h);
float ui_design_offset_y(float w, float h);
float ui_canvas_offset_x(float w, float h);
float ui_canvas_offset_y(float w, float h);

// A canvas position as a logical position: offset + v * scale.
float ui_design_to_logical_x(float x, float w, float h);
float ui_design_to_logical_y(float y, float w, float h);
float ui_canvas_to_logical_x(float x, float w, float h);
float ui_canvas_to_logical_y(float y, float w, float h);

// A logical position as a position on the canvas: (v - offset) / scale.
float ui_logical_to_design_x(float x, float w, float h);
float ui_logical_to_design_y(float y, float w, float h);
float ui_logical_to_canvas_x(float x, float w, float h);
float ui_logical_to_canvas_y(float y, float w, float h);

// The guarded mapping and the scale at the display size of the host-frame
// copy.
float ui_screen_to_design_x(float x);
float ui_screen_to_design_y(float y);
float ui_current_design_scale(void);

// A design length as whole logical pixels at the display's scale: n * scale
// truncated toward zero, at least 1; 1 for n <= 0.
int32_t ui_design_px(int32_t n);

// 1 when the logical point lies on the canvas (left and top edges inside,
// right and bottom edges outside).
int32_t ui_point_in_canvas(float x, float y, float w, float h);
