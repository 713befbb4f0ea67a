// The layout engine: current rectangle, scope stack, insets, children and
// aspect fitting.
#include "guest/core/ui/layout.h"

#include <cmath>

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"

using guest::checked_get;
using guest::checked_set;

namespace {

// Turns a sequence of calls into rectangles, published through four shared values that later calls
// and callers read back. A push records the rectangle in force, the scope's bounds and a cursor at
// the next free depth; takes hand out space measured from that cursor, and a pop brings the
// recorded rectangle back. Pushes refused at full depth are only counted, and takes and pops
// consult that count before the stack, so nested calls stay balanced. Problems collect as status
// bits while layout carries on, until a reset clears stack and status together.
constexpr int32_t kRow = 0;
constexpr int32_t kFromEnd = 1;

void clear_scroll_state(void) {
    ui_scroll_current_slot = -1;
    ui_scroll_current_x = 0;
    ui_scroll_current_y = 0;
    ui_scroll_current_w = 0;
    ui_scroll_current_h = 0;
    ui_scroll_current_content_h = 0;
    ui_scroll_current_max_offset = 0;
    ui_scroll_clip_active = 0;
}

void empty_rect(void) {
    ui_set_rect(0, 0, 0, 0);
}

// The innermost scope's index, or -1 (after setting the status) when none
// is open. With refused pushes outstanding the rectangle is emptied
// silently and -1 is returned too.
int32_t innermost_scope(void) {
    // Tested before the depth because, after a refused push, the depth still names the last
    // accepted scope. A take meant for the refused scope would otherwise move that outer scope's
    // cursor.
    if (ui_scope_overflow_count > 0) {
        empty_rect();
        return -1;
    }
    if (ui_stack_depth <= 0) {
        ui_set_status(kLayoutNoScope);
        empty_rect();
        return -1;
    }
    return ui_stack_depth - 1;
}

float non_negative(float v) {
    if (v < 0) {
        ui_set_status(kLayoutNegativeSize);
        return 0;
    }
    return v;
}

// The cursor is the near edge of the next strip. In a row at x 40, width 1920 and spacing 24,
// taking 400 gives x 40 and moves the cursor to 464; taking 1072 then gives x 464 and moves it to
// 1560.
void take_from_start(int32_t s, float length, float start, float span, bool row) {
    float cursor = checked_get(ui_scope_cursor, s);
    checked_set(ui_scope_cursor, s, cursor + length + checked_get(ui_scope_spacing, s));
    // The spacing is left out of this test, so a strip ending exactly on the far edge is no
    // overrun. An overrunning strip keeps its full length; only the status records it.
    if (cursor + length > start + span) ui_set_status(kLayoutOverrun);
    float x = checked_get(ui_scope_x, s), y = checked_get(ui_scope_y, s);
    if (row) {
        ui_set_rect(cursor, y, length, checked_get(ui_scope_h, s));
    } else {
        ui_set_rect(x, cursor, checked_get(ui_scope_w, s), length);
    }
}

// Here the cursor is the far edge of the free space. In a column at y 0, height 100 and spacing
// 10, taking 30 gives a strip at y 70 and leaves the cursor at 60.
void take_from_end(int32_t s, float length, float start, bool row) {
    float c = checked_get(ui_scope_cursor, s) - length;
    checked_set(ui_scope_cursor, s, c - checked_get(ui_scope_spacing, s));
    if (c < start) ui_set_status(kLayoutOverrun);
    float x = checked_get(ui_scope_x, s), y = checked_get(ui_scope_y, s);
    if (row) {
        ui_set_rect(c, y, length, checked_get(ui_scope_h, s));
    } else {
        ui_set_rect(x, c, checked_get(ui_scope_w, s), length);
    }
}

// A remainder can be negative even when the strips fitted, because spacing follows the last one
// too: a 100 strip in a 100 span with spacing 10 leaves -10, which becomes 0 and sets the overrun
// bit.
float rest_size(float size) {
    if (size < 0) {
        ui_set_status(kLayoutOverrun);
        return 0;
    }
    return size;
}

}  // namespace

void ui_set_rect(float x, float y, float w, float h) {
    ui_rect_x = x;
    ui_rect_y = y;
    ui_rect_w = w;
    ui_rect_h = h;
}

void ui_set_status(int32_t bit) {
    if (bit < 1) return;
    // Adds the bit only when it is absent, since adding it twice would carry into the next bit.
    // With status 5, bit 4 gives 5 / 4 = 1, odd, so nothing changes; bit 2 gives 5 / 2 = 2, even,
    // so the status becomes 7. The bit must be a power of two.
    if ((ui_status_value / bit) % 2 == 0) ui_status_value += bit;
}

float ui_rect_x_get(void) {
    return ui_rect_x;
}

float ui_rect_y_get(void) {
    return ui_rect_y;
}

float ui_rect_w_get(void) {
    return ui_rect_w;
}

float ui_rect_h_get(void) {
    return ui_rect_h;
}

void ui_layout_reset(float x, float y, float w, float h) {
    ui_set_rect(x, y, w, h);
    ui_status_value = 0;
    // Old scope entries stay in the arrays; at depth 0 they are out of reach, and a push rewrites
    // every field of its entry that this engine reads.
    ui_stack_depth = 0;
    ui_scope_overflow_count = 0;
    clear_scroll_state();
}

void ui_push_scope(int32_t kind, int32_t direction, float x, float y, float w, float h, float spacing) {
    int32_t d = ui_stack_depth;
    if (d > kLayoutMaxScopes - 1) {
        ui_set_status(kLayoutStackFull);
        // Counted so that the matching pop cancels this push instead of closing a scope that an
        // outer caller still uses.
        ui_scope_overflow_count += 1;
    } else {
        bool row = kind == kRow, from_end = direction == kFromEnd;
        checked_set(ui_scope_kind, d, kind);
        checked_set(ui_scope_direction, d, direction);
        checked_set(ui_scope_x, d, x);
        checked_set(ui_scope_y, d, y);
        checked_set(ui_scope_w, d, w);
        checked_set(ui_scope_h, d, h);
        checked_set(ui_scope_spacing, d, non_negative(spacing));
        checked_set(ui_scope_rest_used, d, 0);
        // The parent rectangle has to be saved before the ui_set_rect at the end replaces it.
        checked_set(ui_scope_parent_x, d, ui_rect_x);
        checked_set(ui_scope_parent_y, d, ui_rect_y);
        checked_set(ui_scope_parent_w, d, ui_rect_w);
        checked_set(ui_scope_parent_h, d, ui_rect_h);
        float start = row ? x : y, span = row ? w : h;
        checked_set(ui_scope_cursor, d, from_end ? start + span : start);
        ui_stack_depth = d + 1;
    }
    // Runs for a refused push as well, so the caller still sees the rectangle it asked for until
    // its next take or pop.
    ui_set_rect(x, y, w, h);
}

void ui_push_row(float x, float y, float w, float h, float spacing, int32_t direction) {
    ui_push_scope(0, direction, x, y, w, h, spacing);
}

void ui_push_column(float x, float y, float w, float h, float spacing, int32_t direction) {
    ui_push_scope(1, direction, x, y, w, h, spacing);
}

// The current rectangle serves as both the scope's bounds and its saved parent, so the matching
// pop returns to this same rectangle.
void ui_begin_row(float spacing, int32_t direction) {
    ui_push_row(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, spacing, direction);
}

void ui_begin_column(float spacing, int32_t direction) {
    ui_push_column(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, spacing, direction);
}

void ui_take(float length) {
    int32_t s = innermost_scope();
    if (s < 0) return;
    // A negative length becomes an empty strip, yet the cursor still moves by the scope's spacing.
    length = non_negative(length);
    bool row = checked_get(ui_scope_kind, s) == kRow;
    float start = row ? checked_get(ui_scope_x, s) : checked_get(ui_scope_y, s);
    float span = row ? checked_get(ui_scope_w, s) : checked_get(ui_scope_h, s);
    if (checked_get(ui_scope_direction, s) == kFromEnd) {
        take_from_end(s, length, start, row);
    } else {
        take_from_start(s, length, start, span, row);
    }
}

// A gap is an ordinary strip: it is followed by spacing and becomes the current rectangle.
void ui_take_space(float length) {
    ui_take(length);
}

// The cursor is left where it is and ui_take does not look at the rest flag, so fixed strips
// belong before this call; one taken afterwards would start at the same cursor.
void ui_take_rest(void) {
    int32_t s = innermost_scope();
    if (s < 0) return;
    if (checked_get(ui_scope_rest_used, s) == 1) {
        ui_set_status(kLayoutRestTwice);
        ui_set_rect(ui_rect_x, ui_rect_y, 0, 0);
        return;
    }
    checked_set(ui_scope_rest_used, s, 1);
    float x = checked_get(ui_scope_x, s), y = checked_get(ui_scope_y, s);
    float w = checked_get(ui_scope_w, s), h = checked_get(ui_scope_h, s);
    float cursor = checked_get(ui_scope_cursor, s);
    bool row = checked_get(ui_scope_kind, s) == kRow, from_end = checked_get(ui_scope_direction, s) == kFromEnd;
    if (row) {
        // Measures from the cursor to the edge the strips are heading for: with x 40, width 1920
        // and cursor 1560, 1960 - 1560 leaves 400.
        float rest = rest_size(from_end ? cursor - x : x + w - cursor);
        ui_set_rect(from_end ? x : cursor, y, rest, h);
    } else {
        float rest = rest_size(from_end ? cursor - y : y + h - cursor);
        ui_set_rect(x, from_end ? y : cursor, w, rest);
    }
}

void ui_take_rest_space(void) {
    ui_take_rest();
}

void ui_pop(void) {
    // Refused pushes are the innermost ones, so they unwind first. No parent was saved for them,
    // hence the empty rectangle.
    if (ui_scope_overflow_count > 0) {
        ui_scope_overflow_count -= 1;
        empty_rect();
        return;
    }
    // Unlike a take with no scope open, an unmatched pop leaves the current rectangle alone.
    if (ui_stack_depth <= 0) {
        ui_set_status(kLayoutNoScope);
        return;
    }
    int32_t s = ui_stack_depth - 1;
    ui_stack_depth = s;
    ui_set_rect(checked_get(ui_scope_parent_x, s), checked_get(ui_scope_parent_y, s), checked_get(ui_scope_parent_w, s),
                checked_get(ui_scope_parent_h, s));
}

void ui_pop_scope(void) {
    ui_pop();
}

// Insets larger than the rectangle give size 0, but the origin still moves: width 50 with 30 on
// each side becomes width 0 at x + 30.
void ui_pad_rect(float x, float y, float w, float h, float left, float top, float right, float bottom) {
    float width = non_negative(w - left - right);
    float height = non_negative(h - top - bottom);
    ui_set_rect(x + left, y + top, width, height);
}

void ui_pad(float left, float top, float right, float bottom) {
    ui_pad_rect(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, left, top, right, bottom);
}

// The child is not clipped to its box: a 140 wide child centred in a 100 wide box starts 20 left
// of it.
void ui_place_child(float x, float y, float w, float h, float child_w, float child_h, int32_t align_x,
                    int32_t align_y) {
    child_w = non_negative(child_w);
    child_h = non_negative(child_h);
    ui_set_rect(ui_align_x(x, w, child_w, align_x), ui_align_y(y, h, child_h, align_y), child_w, child_h);
}

void ui_layout_child(float w, float h, int32_t align_x, int32_t align_y) {
    ui_place_child(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, w, h, align_x, align_y);
}

void ui_aspect_fit(float x, float y, float w, float h, float content_w, float content_h, int32_t mode) {
    // Also keeps the divisions below away from zero content sizes.
    if (w <= 0 || h <= 0 || content_w <= 0 || content_h <= 0) {
        ui_set_status(kLayoutNegativeSize);
        ui_set_rect(x, y, 0, 0);
        return;
    }
    if (mode == 0) {
        ui_set_rect(x, y, w, h);
        return;
    }
    float by_w = w / content_w, by_h = h / content_h;
    // Covering takes the larger scale and containing the smaller. For 50 x 50 content in a 200 x
    // 100 box the scales are 4 and 2: contained it is 100 x 100 at x + 50, covering it is 200 x
    // 200 at y - 50.
    float s = mode == 2 ? (by_w > by_h ? by_w : by_h) : (by_w < by_h ? by_w : by_h);
    // 2.7 becomes 2. A scale below 1 is left alone, as truncating it would give 0 and make the
    // content vanish.
    if (mode == 3 && s >= 1) s = std::trunc(s);
    float fitted_w = content_w * s, fitted_h = content_h * s;
    ui_set_rect(x + (w - fitted_w) * 0.5f, y + (h - fitted_h) * 0.5f, fitted_w, fitted_h);
}

float ui_align_x(float start, float span, float size, int32_t align) {
    if (align == kAlignCentre) return start + (span - size) * 0.5f;
    if (align == kAlignEnd) return start + span - size;
    return start;
}

float ui_align_y(float start, float span, float size, int32_t align) {
    return ui_align_x(start, span, size, align);
}
