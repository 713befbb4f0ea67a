// Sprites across renderer loss and graphics shut-down.
#pragma once

#include <cstdint>

// The renderer lost its resources: every page is dropped with its texture,
// every live sprite keeps its handle but loses its texture and waits for a
// re-bake, and the fallback sprite is forgotten.
void gfx_sprites_invalidate(void);

// After a reset, bakes every live sprite again in slot order; each failure
// is logged with `reason` (the reset's word) and the rest still run. 1 when
// all succeeded.
int32_t gfx_sprites_restore(const char *reason);

// After the sprites, makes the fallback sprite again; 1/0 (logged with `reason`).
int32_t gfx_fallback_restore(const char *reason);

// Graphics shut-down, after the sprite table (gfx_sprite_table_shutdown):
// every page texture destroyed, the page table emptied, the fallback
// sprite forgotten.
void gfx_sprite_pages_shutdown(void);
