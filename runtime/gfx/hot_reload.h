// Hot reload: at the renderer's frame begin, the game thread takes the
// asset watcher's change flag and re-bakes every live sprite whose file
// changed since its last bake. Handles stay the same, so the guest sees the
// new art on the next frame. Fonts are not watched.
#pragma once

#include <cstdint>

// Takes the change flag and, when it was raised, makes one reload pass.
void gfx_watch(void);

// One reload pass over the sprite table in slot order: a sprite whose file's
// time differs from the one its last bake recorded (and is known) is baked
// again; a failure logs "gfx_watch: reload failed for %s" and keeps the old
// image. The number of sprites re-baked.
int32_t gfx_reload_changed_sprites(void);
