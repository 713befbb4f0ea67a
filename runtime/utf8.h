// Character counting for guest texts.
#pragma once

#include <cstdint>

extern "C" {

// Characters of a NUL-terminated UTF-8 text: each well-formed sequence counts
// once, and every byte of an ill-formed or truncated sequence counts once on
// its own. Stops growing at 2,147,483,647; a null text has 0.
int32_t utf8_char_count(const char *text);

}  // extern "C"
