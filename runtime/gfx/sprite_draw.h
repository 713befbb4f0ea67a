// Sprites as the renderer draws them: a handle resolved to a baked entry
// with its page texture, cell and texture coordinates.
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_entry.h"

// The entry to draw for `handle`: its own when valid, else the fallback
// checker. An entry whose re-bake is pending is baked first. Null when the
// result has no page texture or was baked for an earlier renderer or
// surface generation: that instance is skipped.
const SpriteEntry *gfx_sprite_resolve_for_draw(int32_t handle);
