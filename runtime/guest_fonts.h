// The guest's font functions: loading a font by the string key of its path,
// and measuring the text of a string key.
#pragma once

#include <cstdint>

extern "C" {

// The font handle of the key's text loaded as a font at `logical_size`; 0
// when the key has no text or the load fails.
int32_t guest_load_font(uint32_t path_key, int32_t logical_size);

// The width in logical units of the key's text in a font; 0 when the key has
// no text or the handle names no font.
float guest_measure_text(int32_t font, uint32_t text_key);

}  // extern "C"
