// What presentation asks of the sprite, font and renderer code when the
// display density changes, when the renderer loses its resources, and at
// every frame begin.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

// Density or sprite ratio changed: every live sprite is baked again when
// next used.
void gfx_mark_sprites_for_rebake(void);
// Font ratio changed: every font in use rebuilds its atlas when next used.
void gfx_mark_fonts_for_rebuild(void);

// The renderer lost its resources: atlas pages, sprite textures, the
// fallback sprite and font atlases are dropped without touching the device.
void gfx_release_device_resources(void);

// Restore steps after a reset; each logs its own failures and answers
// whether everything it tried worked.
bool gfx_restore_sprites(void);
bool gfx_restore_fallback_sprite(void);
bool gfx_restore_fonts(void);
bool gfx_restore_cached_text(void);
int32_t gfx_live_sprite_count(void);

// Hot reload hand-over from the asset watcher.
void gfx_watch(void);

// The renderer's per-frame queues: lines waiting to be drawn at present and
// the clip stack.
void renderer_reset_frame_queues(void);
void renderer_draw_queued_lines(SDL_Renderer *renderer);
void renderer_clear_line_queue(void);

// The asset watcher thread (only when switched on).
void gfx_start_asset_watcher(void);
void gfx_stop_asset_watcher(void);

// Graphics shut-down: the sprite table, the atlas pages, the fonts and the
// text cache are released while the renderer still exists.
void gfx_release_all_resources(void);

// Graphics shut-down: the renderer's frame serial, trace and logged-once
// flags back to their start values.
void renderer_forget_frames(void);
