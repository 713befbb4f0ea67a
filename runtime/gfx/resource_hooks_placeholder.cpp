// PLACEHOLDER: the font side of presentation until fonts exist: there is
// nothing to mark, drop or restore. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/resource_hooks.h"

void gfx_mark_fonts_for_rebuild(void) {}
bool gfx_restore_fonts(void) {
    return true;
}
bool gfx_restore_cached_text(void) {
    return true;
}
void fonts_drop_device_resources(void) {}
void fonts_release_all(void) {}

#include "runtime/gfx/fonts.h"

void font_draw_text(int32_t, const uint8_t *, int32_t, float, float, float, float, float, float) {}
