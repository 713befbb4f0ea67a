/*
 * Reads the environment variable in a static initialiser, so later changes to it go unseen.
 */
#include "runtime/gfx/resource_log_switch.h"

#include <SDL3/SDL.h>

bool gfx_log_resource_preparation(void) {
    static const bool on = [] {
        const char *value = SDL_getenv("TALVEX_GFX_LOG_SPRITES");
        return value != nullptr && value[0] == '1';
    }();
    return on;
}
