// The renderer's clip stack: each entry already intersected with the one
// below, applied to SDL as whole logical units.
#pragma once

#include <SDL3/SDL.h>

#include "runtime/gfx/display_math.h"

inline constexpr int kClipStackCapacity = 256;

// Empties the stack (entries zeroed); the SDL clip is left to the caller.
void clip_stack_clear(void);
// Pushes a clip (nothing at the capacity) and applies it.
void clip_stack_push(SDL_Renderer *renderer, FloatRect rect);
// Pops one clip and applies the new top, or removes the clip at depth 0.
void clip_stack_pop(SDL_Renderer *renderer);
// Applies a sprite run's own clip, intersected with the top, without pushing.
void clip_stack_apply_run_clip(SDL_Renderer *renderer, FloatRect rect);
// Re-applies the top, or removes the clip when the stack is empty.
void clip_stack_restore(SDL_Renderer *renderer);
int clip_stack_depth(void);
