// The design-canvas mapping between logical units and design units.
#include "guest/core/ui/design_canvas.h"

float ui_design_scale(float w, float h) {
    if (w <= 0 || h <= 0) return 1.0f;
    float by_height = h / kDesignHeight;
    float by_width = w / kDesignWidth;
    return by_height <= by_width ? by_height : by_width;
}

float ui_canvas_scale(float w, float h) {
    return ui_design_scale(w, h);
}

float ui_canvas_offset_x(float w, float h) {
    return (w - kDesignWidth * ui_canvas_scale(w, h)) / 2;
}

float ui_canvas_offset_y(float w, float h) {
    return (h - kDesignHeight * ui_canvas_scale(w, h)) / 2;
}

float ui_logical_to_canvas_x(float x, float w, float h) {
    return (x - ui_canvas_offset_x(w, h)) / ui_canvas_scale(w, h);
}

float ui_logical_to_canvas_y(float y, float w, float h) {
    return (y - ui_canvas_offset_y(w, h)) / ui_canvas_scale(w, h);
}

int32_t ui_point_in_canvas(float x, float y, float w, float h) {
    float scale = ui_canvas_scale(w, h);
    float left = ui_canvas_offset_x(w, h);
    float top = ui_canvas_offset_y(w, h);
    bool inside = left <= x && x < left + kDesignWidth * scale && top <= y && y < top + kDesignHeight * scale;
    return inside ? 1 : 0;
}
