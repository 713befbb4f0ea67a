// PLACEHOLDER: stands in for the UI kit's widgets until the real code lands.
// Each function records its call and arguments and returns the answer a test
// set for it, else 0.
#include "guest/core/ui/widgets.h"

#include "guest/placeholders/call_record.h"

// PLACEHOLDER
void ui_draw_screen_title(uint32_t text_key, int32_t back_button) {
    placeholder_record("ui_draw_screen_title", text_key, back_button);
}
