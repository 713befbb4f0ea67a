// Integer settings read from SDL's view of the environment, with their log lines.
#include <SDL3/SDL.h>

#include "runtime/gfx/env_integer.h"

int32_t gfx_env_integer(const char *name, int32_t fallback, int32_t minimum, int32_t maximum) {
    const char *text = SDL_getenv(name);
    EnvInteger result = env_integer_parse(text, fallback, minimum, maximum);
    if (result.outcome == EnvIntegerOutcome::kInvalid) {
        SDL_Log("%s: invalid integer '%s'; using %d", name, text, fallback);
    } else if (result.outcome == EnvIntegerOutcome::kClamped) {
        SDL_Log("%s: clamping %ld to %d", name, result.parsed, result.value);
    }
    return result.value;
}
