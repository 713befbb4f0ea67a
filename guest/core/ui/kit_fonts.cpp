// The kit font ladder. Handles are compared with the current kit fields, so
// two fonts that failed to load (equal handles) resolve to the first match.
#include "guest/core/ui/kit_fonts.h"

#include "guest/guest_state.h"

float kit_font_size(int32_t font) {
    if (font == kit::fonts::small) return 30;
    if (font == kit::fonts::label) return 40;
    if (font == kit::fonts::heading) return 54;
    if (font == kit::fonts::title) return 88;
    return 38;
}

int32_t kit_font_step_down(int32_t font) {
    if (font == kit::fonts::title) return kit::fonts::heading;
    if (font == kit::fonts::heading) return kit::fonts::label;
    if (font == kit::fonts::label) return kit::fonts::body;
    return kit::fonts::small;
}
