#include "runtime/x11_key_releases.h"

#include <X11/Xlib.h>

#include <SDL3/SDL.h>

namespace {

// The driver pairs a release with the next press of its key when their
// server times differ by less than this many milliseconds.
constexpr unsigned long kPairedWithinMs = 2;

}  // namespace

bool x11_key_release_hook(void *, XEvent *event) {
    if (event != nullptr && event->type == KeyRelease) event->xkey.time -= kPairedWithinMs;
    return true;
}

void x11_key_releases_keep(void) {
    SDL_SetX11EventHook(x11_key_release_hook, nullptr);
}
