// Parsing an integer setting's text. No SDL here: the fuzz target builds it.
#include "runtime/gfx/env_integer.h"

#include <cctype>
#include <cstdlib>

namespace {

bool whole_number(const char *text) {
    const char *p = text;
    if (*p == '+' || *p == '-') p++;
    // A sign with no digit after it is refused here; strtol would read it as 0.
    if (*p == '\0') return false;
    for (; *p != '\0'; p++) {
        if (!isdigit(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

}  // namespace

EnvInteger env_integer_parse(const char *text, int32_t fallback, int32_t minimum, int32_t maximum) {
    if (text == nullptr || text[0] == '\0') return {fallback, EnvIntegerOutcome::kDefault, 0};
    if (!whole_number(text)) return {fallback, EnvIntegerOutcome::kInvalid, 0};
    long parsed = strtol(text, nullptr, 10);  // saturates at LONG_MIN / LONG_MAX
    // The bounds are compared as long, before the cast, so a huge number cannot wrap into the
    // range: with limits 1 and 8, the text 99999999999 gives 8 and -5 gives 1.
    if (parsed < minimum) return {minimum, EnvIntegerOutcome::kClamped, parsed};
    if (parsed > maximum) return {maximum, EnvIntegerOutcome::kClamped, parsed};
    return {static_cast<int32_t>(parsed), EnvIntegerOutcome::kValue, parsed};
}
