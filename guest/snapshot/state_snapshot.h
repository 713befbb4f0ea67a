// The state snapshot interface of the game program.
//
// The state snapshot is a fixed-size byte image of every guest global but
// the guest-interface globals: no header, entries back to back in image
// order (scalars by dotted name, then collections by path and field), i32
// and f32 as 4 bytes least significant first (an f32 by its bit pattern),
// a bool as one byte 0 or 1, every array over its full capacity. The replay
// checker writes and hashes it, and restores a replay's initial state from it.
#pragma once

#include <cstdint>

#include "guest/state_snapshot_layout.h"
#include "runtime/state_descriptor.h"

extern "C" {

// The image size in bytes.
int32_t talvex_replay_state_snapshot_size(void);

// Writes the image into buf[0 .. size). Returns the size, or its negation
// with nothing written when `buf` is null or `len` is below the size. Bytes
// from the size on are not touched.
int32_t talvex_replay_state_snapshot_write(uint8_t *buf, int32_t len);

// Restores the guest globals from an image of exactly the size. Returns the
// size, or its negation with nothing changed for any other `len` or a null
// `buf`. Any non-zero bool byte restores as 1; f32 bits are kept exactly.
int32_t talvex_replay_state_snapshot_restore(const uint8_t *buf, int32_t len);

}  // extern "C"

// Entries for the replay run's snapshot record, which passes an opaque
// context first; they ignore it and call the functions above.
int32_t snapshot_size_thunk(void *context);
int32_t snapshot_write_thunk(void *context, uint8_t *buf, int32_t len);
int32_t snapshot_restore_thunk(void *context, const uint8_t *buf, int32_t len);

// The image's layout as data, generated from the same table as the writer.
extern const StateDescriptor packaged_state_descriptor;

// Copies n bytes: nothing for n == 0, one block copy for n >= 16 with
// ranges that do not overlap, otherwise byte by byte from the first byte up.
void snapshot_copy_bytes(void *dst, const void *src, uint32_t n);

// The generated image walkers; they check nothing.
void snapshot_write_image(uint8_t *image);
void snapshot_restore_image(const uint8_t *image);
