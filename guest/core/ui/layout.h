// The immediate-mode layout engine, in design units.
//
// One current rectangle (ui_rect_*) and a stack of up to 32 row and column
// scopes. Every operation ends by setting the current rectangle; a scope
// hands out strips of its rectangle along x (row) or y (column), from its
// start or from its end. Layout never fails loudly: bad input sets a bit of
// ui_status_value and degrades to an empty or clamped rectangle. All state
// is guest state, so every index read from it is checked.
#pragma once

#include <cstdint>

// Status bits, set once until the next reset.
inline constexpr int32_t kLayoutStackFull = 1;
inline constexpr int32_t kLayoutNoScope = 2;
inline constexpr int32_t kLayoutNegativeSize = 4;
inline constexpr int32_t kLayoutOverrun = 8;
inline constexpr int32_t kLayoutRestTwice = 16;

inline constexpr int32_t kLayoutMaxScopes = 32;

// Align values: 1 centre, 2 end, anything else start.
inline constexpr int32_t kAlignStart = 0;
inline constexpr int32_t kAlignCentre = 1;
inline constexpr int32_t kAlignEnd = 2;

void ui_set_rect(float x, float y, float w, float h);
void ui_set_status(int32_t bit);
float ui_rect_x_get(void);
float ui_rect_y_get(void);
float ui_rect_w_get(void);
float ui_rect_h_get(void);

// Current rectangle (x, y, w, h); status, stack, overflow and scroll state
// cleared.
void ui_layout_reset(float x, float y, float w, float h);

// Opens a scope on (x, y, w, h), which becomes the current rectangle. Kind 0
// is a row, anything else a column; direction 1 takes strips from the end.
void ui_push_scope(int32_t kind, int32_t direction, float x, float y, float w, float h, float spacing);
void ui_push_row(float x, float y, float w, float h, float spacing, int32_t direction);
void ui_push_column(float x, float y, float w, float h, float spacing, int32_t direction);
// A row or column scope on the current rectangle.
void ui_begin_row(float spacing, int32_t direction);
void ui_begin_column(float spacing, int32_t direction);

// The next strip of the innermost scope, the rest of it, and the way back to
// the rectangle from before it.
void ui_take(float length);
void ui_take_space(float length);
void ui_take_rest(void);
void ui_take_rest_space(void);
void ui_pop(void);
void ui_pop_scope(void);

// The current or given rectangle shrunk by the insets.
void ui_pad(float left, float top, float right, float bottom);
void ui_pad_rect(float x, float y, float w, float h, float left, float top, float right, float bottom);

// A child of the given size aligned inside the current or given rectangle.
void ui_layout_child(float w, float h, int32_t align_x, int32_t align_y);
void ui_place_child(float x, float y, float w, float h, float child_w, float child_h, int32_t align_x, int32_t align_y);

// Content fitted into a rectangle: mode 0 stretches, 2 covers, any other
// contains, and 3 also keeps a scale of 1 or more whole.
void ui_aspect_fit(float x, float y, float w, float h, float content_w, float content_h, int32_t mode);

// start + (span - size) / 2 for align 1, start + span - size for align 2,
// else start.
float ui_align_x(float start, float span, float size, int32_t align);
float ui_align_y(float start, float span, float size, int32_t align);
