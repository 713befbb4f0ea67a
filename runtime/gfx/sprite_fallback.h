// The fallback sprite: the 2 x 2 magenta and grey checker of an atlas page,
// drawn wherever an instance names a handle that is not valid. It lives
// outside the table, has no path or handle, and is made on first use.
#pragma once

#include "runtime/gfx/sprite_entry.h"

// The fallback entry, or null when no page can hold it (no window, no
// renderer, or a device that takes no page).
const SpriteEntry *gfx_fallback_sprite(void);

// Forgets the fallback entry (its page is gone or going).
void gfx_fallback_sprite_reset(void);
