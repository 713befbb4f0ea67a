// The UI kit's widgets: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

void ui_draw_screen_title(uint32_t text_key, int32_t back_button);
