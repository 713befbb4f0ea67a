/*
 * Owns the one zero-initialised presentation state and hands out a mutable reference, so a change
 * made through it is seen by every caller.
 */
#include "runtime/gfx/presentation_state.h"

namespace {

PresentationState g_presentation;

}  // namespace

PresentationState &presentation(void) {
    return g_presentation;
}

const char *renderer_reason_word(int32_t reason) {
    switch (reason) {
        case RENDERER_REASON_TARGETS_RESET: return "targets_reset";
        case RENDERER_REASON_DEVICE_RESET: return "device_reset";
        case RENDERER_REASON_BACKGROUND: return "background";
        case RENDERER_REASON_FOREGROUND: return "foreground";
        // Takes RENDERER_REASON_NONE and any number without a name, such as 1.
        default: return "none";
    }
}
