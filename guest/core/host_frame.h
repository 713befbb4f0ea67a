// The guest's copy of the host frame.
//
// Before every tick the runtime fills the lanes host_i32 (768 words) and
// host_f32 (64 floats) with input, display and time. Main, tick and render
// each start by copying the lanes into the record runtime_host_frame; every
// other guest function reads input and display metrics only from that copy,
// through the getters below.
#pragma once

#include <cstdint>

// Refreshes runtime_host_frame from the lanes.
void host_frame_read(void);

// Refreshes the host-frame record whose state key is given: every field is
// written through the key store's set operations, in a fixed order, with
// pointer_count clamped to 0..8 and all eight pointer slots copied.
void host_frame_sync(uint32_t record_key);

// The display's logical size, its pixels per logical unit, and the design
// canvas scale for that size.
float host_frame_display_width(void);
float host_frame_display_height(void);
float host_frame_raster_scale(void);
float host_frame_design_scale(void);

// Pointers: slot 0 is the mouse, slots 1 to 7 touch points. Callers pass
// slot 0 or loop below the pointer count; any other slot reads 0.
int32_t host_frame_pointer_count(void);
float host_frame_pointer_x(int32_t slot);
float host_frame_pointer_y(int32_t slot);
int32_t host_frame_pointer_down(int32_t slot);
int32_t host_frame_pointer_pressed(int32_t slot);
int32_t host_frame_pointer_released(int32_t slot);

// 1 while the key with this scancode is down; 0 for a code outside 0..511.
int32_t host_frame_key_down(int32_t code);

// A logical position on the design canvas of the current display size (the
// unguarded mapping), and whether a logical point lies on the canvas.
float host_frame_pointer_design_x(float x);
float host_frame_pointer_design_y(float y);
int32_t host_frame_point_in_canvas(float x, float y);
