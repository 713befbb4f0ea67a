// The event pump and the quit flag. SDL turns SIGINT and SIGTERM into its
// quit event, so a signal stops the loop the same way as closing the window.
#include "runtime/input.h"

#include <SDL3/SDL.h>

namespace {

struct InputState {
    bool quit;
    bool pumped;  // this frame's events were taken
};

InputState g_input;

void request_quit(const char *reason) {
    SDL_Log("Talvex quit requested: %s", reason);
    g_input.quit = true;
}

void pump_once(void) {
    if (g_input.pumped) return;
    runtime_pump_events();
    g_input.pumped = true;
}

}  // namespace

// PLACEHOLDER (partial): only the quit event and the Escape key are taken
// for now, and the queue is drained even before a window exists so that a
// signal stops a window-less run. Listed in PLACEHOLDERS.md.
void runtime_pump_events(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_EVENT_QUIT) {
            request_quit("SDL_EVENT_QUIT");
        } else if (event.type == SDL_EVENT_KEY_DOWN && event.key.key == SDLK_ESCAPE) {
            request_quit("Escape key");
        }
    }
}

int32_t runtime_quit_requested(void) {
    pump_once();
    return g_input.quit ? 1 : 0;
}

// PLACEHOLDER: pumps only; the lanes are written once input is built.
// Listed in PLACEHOLDERS.md.
void host_frame_write(int32_t *host_i32, float *host_f32) {
    if (host_i32 == nullptr || host_f32 == nullptr) return;
    pump_once();
}

// PLACEHOLDER: window requests are acted on once presentation is built.
// Listed in PLACEHOLDERS.md.
void runtime_apply_window_request(void) {}

void runtime_clear_pump_mark(void) {
    g_input.pumped = false;
}

void input_reset(void) {
    g_input = InputState{};
}
