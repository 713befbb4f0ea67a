// Integer settings from the environment: base 10, valid only when the whole
// non-empty text is an optional sign and digits. Unset or empty gives the
// default silently; an invalid text gives the default with a message; a
// value outside the range is clamped with a message.
#pragma once

#include <cstdint>

enum class EnvIntegerOutcome {
    kDefault,  // unset or empty
    kValue,    // taken as written
    kInvalid,  // not a whole number: the default
    kClamped,  // outside [minimum, maximum]: the nearest bound
};

struct EnvInteger {
    int32_t value;
    EnvIntegerOutcome outcome;
    long parsed;  // the number as written (saturated to long) when clamped
};

// Reads `text` (null for unset) against the default and the range.
EnvInteger env_integer_parse(const char *text, int32_t fallback, int32_t minimum, int32_t maximum);

// Reads the variable `name` and logs "%s: invalid integer '%s'; using %d" or
// "%s: clamping %ld to %d" when its text calls for it.
int32_t gfx_env_integer(const char *name, int32_t fallback, int32_t minimum, int32_t maximum);
