// Graphics start-up and shut-down.
#include <SDL3/SDL.h>

#include <cstdio>

#include "runtime/asset_root.h"
#include "runtime/gfx/graphics.h"
#include "runtime/input.h"

namespace {

bool g_running;

}  // namespace

void sdl_log_output(void *, int, SDL_LogPriority, const char *message) {
    if (message == nullptr) return;
    fputs(message, stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

// PLACEHOLDER (partial): log routing, the provenance manifest and SDL's
// initialisation are done; the window, renderer, loading screen and asset
// watcher follow with presentation. Listed in PLACEHOLDERS.md.
int32_t gfx_init(int32_t, int32_t, const char *) {
    if (g_running) return 1;
    SDL_SetLogOutputFunction(sdl_log_output, nullptr);
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_INFO);
    asset_log_provenance();
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        SDL_Log("SDL_Init failed: %s", SDL_GetError());
        return 0;
    }
    input_reset();
    g_running = true;
    return 1;
}

void gfx_shutdown(void) {
    SDL_Quit();
    g_running = false;
    SDL_Log("Talvex graphics shutdown");
}

bool gfx_is_running(void) {
    return g_running;
}
