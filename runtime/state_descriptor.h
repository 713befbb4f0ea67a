// The state descriptor: the layout of a state snapshot image as data, one
// entry per scalar and one per collection (an array at its full capacity, or
// one column of a record of arrays), in image order and back to back.
//
// Element i of an entry occupies `width` bytes at `offset` + i * `width`.
// Type names and widths: "i32" 4, "f32" 4, "f64" 8, "bool" 1, "u8" 1,
// "u16" 2, "u32" 4. The guest program packages one descriptor; the replay
// checker validates it and hashes images under it.
#pragma once

#include <cstdint>

struct StateDescriptorEntry {
    const char *kind;   // "scalar" or "collection"
    const char *path;   // dotted name; for a record column, the record's name
    const char *field;  // the column's name, else ""
    const char *type;   // one of the type names above
    uint64_t offset;    // first byte in the image
    uint64_t count;     // 1 for a scalar, the capacity for a collection
    uint8_t width;      // bytes per element in the image
};

struct StateDescriptor {
    uint64_t byte_size;
    const StateDescriptorEntry *entries;
    uint64_t entry_count;
};
