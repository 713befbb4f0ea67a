// A hidden window on SDL's offscreen driver with a software renderer, set up
// as graphics start-up leaves it, for tests of the pump and presentation.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_lifecycle.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/input.h"

namespace talvex::test {

// The offscreen driver with SDL's software renderer and no GL behind the
// window surface: the GL drivers keep allocations LeakSanitizer reports.
// Set in the environment, which outlives SDL_Quit (hints do not).
inline void use_software_rendering() {
    SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
    SDL_setenv_unsafe("SDL_RENDER_DRIVER", SDL_SOFTWARE_RENDERER, 1);
    SDL_setenv_unsafe("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// Starts SDL and opens a hidden w x h window with a software renderer, set
// up as graphics start-up leaves it.
inline void open_hidden_window(int w, int h) {
    use_software_rendering();
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
    PresentationState &p = presentation();
    p = PresentationState{};
    p.window = SDL_CreateWindow("test", w, h, SDL_WINDOW_HIDDEN);
    ASSERT_NE(p.window, nullptr) << SDL_GetError();
    p.renderer = SDL_CreateRenderer(p.window, SDL_SOFTWARE_RENDERER);
    ASSERT_NE(p.renderer, nullptr) << SDL_GetError();
    p.logical_width = w;
    p.logical_height = h;
    display_metrics_update();
    renderer_lifecycle_start();
}

// Closes the window of open_hidden_window and quits SDL. The atlas pages,
// sprites and fonts made on its renderer go first, as at graphics shut-down:
// the next test in the process would otherwise draw from freed textures.
inline void close_hidden_window() {
    gfx_release_all_resources();
    PresentationState &p = presentation();
    if (p.renderer != nullptr) SDL_DestroyRenderer(p.renderer);
    if (p.window != nullptr) SDL_DestroyWindow(p.window);
    p = PresentationState{};
    SDL_Quit();
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        open_hidden_window(1280, 720);
        if (HasFatalFailure()) return;
        input_reset(false);
        SDL_GetLogOutputFunction(&old_log_, &old_log_data_);
        SDL_SetLogOutputFunction(&WindowFixture::collect, this);
    }
    void TearDown() override {
        SDL_SetLogOutputFunction(old_log_, old_log_data_);
        input_set_devices(nullptr);
        close_hidden_window();
    }

    // Pumps as one frame does, and ends the frame.
    void pump_frame() {
        runtime_clear_pump_mark();
        runtime_pump_once();
    }
    static void push(const SDL_Event &event) { ASSERT_TRUE(SDL_PushEvent(const_cast<SDL_Event *>(&event))); }
    static void push_key(SDL_EventType type, SDL_Scancode scancode, SDL_Keycode key, bool repeat = false) {
        SDL_Event e = {};
        e.type = type;
        e.key.scancode = scancode;
        e.key.key = key;
        e.key.down = type == SDL_EVENT_KEY_DOWN;
        e.key.repeat = repeat;
        push(e);
    }
    static void push_finger(SDL_EventType type, SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
        SDL_Event e = {};
        e.type = type;
        e.tfinger.fingerID = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    bool logged(const std::string &prefix) const {
        for (const std::string &line : log_) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    std::vector<std::string> log_;

private:
    static void collect(void *self, int, SDL_LogPriority, const char *message) {
        static_cast<WindowFixture *>(self)->log_.push_back(message);
    }
    SDL_LogOutputFunction old_log_ = nullptr;
    void *old_log_data_ = nullptr;
};

}  // namespace talvex::test
