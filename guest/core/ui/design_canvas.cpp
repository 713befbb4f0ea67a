// The design-canvas mapping between logical units and design units.
#include "guest/core/ui/design_canvas.h"

#include "guest/core/host_frame.h"
#include "guest/core/ui/truncate.h"

namespace {

// Converts positions between a window and a fixed canvas that is scaled to fit and centred. Both
// families share one scale, and differ only in their offsets when the window size is not positive.
// Each conversion is built from the scale and offset functions, so forward and inverse stay in
// step as long as they are given the same size and family.
bool size_positive(float w, float h) {
    return w > 0 && h > 0;
}

}  // namespace

float ui_design_scale(float w, float h) {
    // Returning 1 rather than 0 keeps the inverse mappings from dividing by zero.
    if (!size_positive(w, h)) return 1.0f;
    float by_height = h / kDesignHeight;
    float by_width = w / kDesignWidth;
    // The smaller ratio makes the whole canvas fit: 1000 x 900 gives min(0.5, 1) = 0.5.
    return by_height <= by_width ? by_height : by_width;
}

float ui_canvas_scale(float w, float h) {
    return ui_design_scale(w, h);
}

float ui_canvas_offset_x(float w, float h) {
    // Half the unused width goes on each side. At 1000 x 900 the canvas is 1000 x 450, so x is
    // offset by 0 and y by 225.
    return (w - kDesignWidth * ui_canvas_scale(w, h)) / 2;
}

float ui_canvas_offset_y(float w, float h) {
    return (h - kDesignHeight * ui_canvas_scale(w, h)) / 2;
}

float ui_design_offset_x(float w, float h) {
    return size_positive(w, h) ? ui_canvas_offset_x(w, h) : 0.0f;
}

float ui_design_offset_y(float w, float h) {
    return size_positive(w, h) ? ui_canvas_offset_y(w, h) : 0.0f;
}

float ui_design_to_logical_x(float x, float w, float h) {
    return ui_design_offset_x(w, h) + x * ui_design_scale(w, h);
}

float ui_design_to_logical_y(float y, float w, float h) {
    return ui_design_offset_y(w, h) + y * ui_design_scale(w, h);
}

float ui_canvas_to_logical_x(float x, float w, float h) {
    return ui_canvas_offset_x(w, h) + x * ui_canvas_scale(w, h);
}

float ui_canvas_to_logical_y(float y, float w, float h) {
    return ui_canvas_offset_y(w, h) + y * ui_canvas_scale(w, h);
}

float ui_logical_to_design_x(float x, float w, float h) {
    return (x - ui_design_offset_x(w, h)) / ui_design_scale(w, h);
}

float ui_logical_to_design_y(float y, float w, float h) {
    return (y - ui_design_offset_y(w, h)) / ui_design_scale(w, h);
}

float ui_logical_to_canvas_x(float x, float w, float h) {
    return (x - ui_canvas_offset_x(w, h)) / ui_canvas_scale(w, h);
}

float ui_logical_to_canvas_y(float y, float w, float h) {
    return (y - ui_canvas_offset_y(w, h)) / ui_canvas_scale(w, h);
}

float ui_screen_to_design_x(float x) {
    return ui_logical_to_design_x(x, host_frame_display_width(), host_frame_display_height());
}

float ui_screen_to_design_y(float y) {
    return ui_logical_to_design_y(y, host_frame_display_width(), host_frame_display_height());
}

float ui_current_design_scale(void) {
    return ui_design_scale(host_frame_display_width(), host_frame_display_height());
}

int32_t ui_design_px(int32_t n) {
    if (n <= 0) return 1;
    // At scale 0.5, 45 becomes 22.5 and then 22, while 1 becomes 0 and is raised to 1.
    int32_t px = ui_truncate_to_i32(static_cast<float>(n) * ui_current_design_scale());
    return px < 1 ? 1 : px;
}

int32_t ui_point_in_canvas(float x, float y, float w, float h) {
    float scale = ui_canvas_scale(w, h);
    float left = ui_canvas_offset_x(w, h);
    float top = ui_canvas_offset_y(w, h);
    // A NaN coordinate fails these comparisons and counts as outside.
    bool inside = left <= x && x < left + kDesignWidth * scale && top <= y && y < top + kDesignHeight * scale;
    return inside ? 1 : 0;
}
