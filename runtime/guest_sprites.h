// The guest's load-sprite function: an image loaded by its path's string key
// and its handle and logical size stored into a guest sprite record.
#pragma once

#include <cstdint>

extern "C" {

// Loads the image named by the text of `path_key` at logical_width x
// logical_height and stores the handle, width and height into the record
// `record_key`: its scalars "<record>.sprite_ref", ".width" and ".height"
// for index < 0, else element `index` (below `capacity`) of its fields
// "sprite_ref", "width" and "height". The handle the record held before is
// released afterwards, so loading the same image again into the same record
// leaves its reference count unchanged. 1 loaded, 0 nothing changed.
int32_t guest_load_sprite(uint32_t record_key, int32_t index, int32_t capacity, uint32_t path_key,
                          int32_t logical_width, int32_t logical_height);

}  // extern "C"
