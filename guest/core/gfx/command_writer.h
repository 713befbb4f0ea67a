// The draw-command writer: the only guest code that writes the three
// gfx_cmd buffers.
//
// An immediate-mode command buffer. The render entry opens a frame, every
// drawing call appends one record to its pool and one entry to the order
// list, and the render entry closes the frame; the runtime then validates
// the buffers and draws the entries in order. Lines grow from the bottom of
// the shared primitive pool and rectangles from its top. Sprites go in runs
// of consecutive instances, opened, filled and closed through a token.
//
// Nothing here logs or fails loudly: a command that does not fit is refused,
// counted in its header word and left out of the frame. All writer state is
// guest state (gfx_cmd_*, gfx_frame_construction_*, gfx_sprite_writer_*).
// Coordinates are the window's logical units; colours are four floats meant
// in 0 to 1, stored unchanged.
#pragma once

#include <cstdint>

// Frame construction.
void gfx_frame_begin(void);
// Closes the frame. A frame that is good (opened once, no sprite run left
// open, `result` 0) is marked complete and 0 is returned; any other frame is
// thrown away (the buffers are reset, so the runtime draws nothing) and
// `result` is returned unchanged.
int32_t gfx_frame_end(int32_t result);

// Internal steps of the frame, kept callable on their own.
void gfx_reset_commands(void);
void gfx_mark_frame_complete(void);
// Appends kind * 16,384 + index to the order list: 1 appended, 0 refused.
int32_t gfx_push_order_entry(int32_t kind, int32_t index);

void gfx_set_clear_colour(float r, float g, float b, float a);
void gfx_emit_line(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
void gfx_fill_rect(float x, float y, float w, float h, float r, float g, float b, float a);
// The text of a string key (at most 1,024 bytes of it) in a font, with the
// top-left of its line box at (x, y).
void gfx_emit_text(int32_t font, uint32_t text_key, float x, float y, float r, float g, float b, float a);
void gfx_clip_begin(float x, float y, float w, float h);
void gfx_clip_end(void);

// Sprite runs. Begin reserves `capacity` instances and returns a token (0
// when refused); push adds one instance to the open run (1 written, 0
// refused); end closes the run with its first `count` instances (1 closed,
// 0 refused, the run then stays open); cancel drops the open run (1, or 0
// for a token that is not the open one).
int32_t gfx_sprite_writer_begin(int32_t capacity, int32_t clip, int32_t material, int32_t blend, int32_t filter,
                                int32_t pass, int32_t flags);
int32_t gfx_sprite_writer_push(int32_t token, int32_t sprite, int32_t colour, int32_t reserved, float x, float y,
                               float w, float h, float source_x, float source_y, float source_w, float source_h,
                               float origin_x, float origin_y, float scale_x, float scale_y, float rotation);
int32_t gfx_sprite_writer_end(int32_t token, int32_t count);
int32_t gfx_sprite_writer_cancel(int32_t token);

// One sprite as a run of one instance. A source rectangle of all zeros is
// the whole sprite; the origin is relative to the destination's top-left;
// the colour word is 0xRRGGBBAA.
void gfx_draw_sprite(int32_t sprite, float x, float y, float w, float h, float source_x, float source_y, float source_w,
                     float source_h, float origin_x, float origin_y, float scale_x, float scale_y, float rotation,
                     int32_t colour);
// The whole sprite in (x, y, w, h), turned about its centre by `rotation`
// whole degrees, white with an alpha clamped to 0..255.
void gfx_draw_sprite_rotated(int32_t sprite, float x, float y, float w, float h, int32_t rotation, int32_t alpha);

// A clip rectangle from a record's float scalars viewport_x, viewport_y,
// viewport_w and viewport_h; the other two arguments are ignored.
void ui_viewport_clip_begin(uint32_t record_key, int32_t index, int32_t capacity);
void ui_viewport_clip_end(uint32_t record_key, int32_t index, int32_t capacity);
