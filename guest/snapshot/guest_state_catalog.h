// Every guest global with its address and layout, generated from the state
// manifest: lets tests and tools walk the whole guest state.
#pragma once

#include <cstddef>
#include <cstdint>

struct GuestGlobalInfo {
    const char *name;      // dotted name; a column is <record>.<field>
    const char *symbol;    // exported data symbol
    const char *kind;      // "scalar", "array", "column" or "companion"
    const char *type;      // "i32", "f32", "bool" or "u8"
    uint32_t capacity;     // 1 for a scalar
    bool interface;        // a guest-interface global, outside the image
    int32_t initial;       // starting value of every cell
    int64_t image_offset;  // first byte in the snapshot image, -1 when outside
    void *address;
};

// Sorted by symbol.
extern const GuestGlobalInfo guest_state_catalog[];
extern const size_t guest_state_catalog_size;
