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
