// The per-entry steps of the state snapshot writer and restore.
#include "guest/snapshot/snapshot_codec.h"

#include "guest/snapshot/state_snapshot.h"

namespace {

// Converts cells to image bytes with the put functions and back with the take functions. The i32,
// f32 and bool runs loop over their single-cell partners, moving 4 image bytes per i32 or f32 and
// 1 per bool, while u8 runs copy directly. Nothing checks lengths, so the caller must provide the
// full span on both sides; a count of 0 touches nothing.
void store_le32(uint8_t *out, uint32_t word) {
    out[0] = static_cast<uint8_t>(word);
    out[1] = static_cast<uint8_t>(word >> 8);
    out[2] = static_cast<uint8_t>(word >> 16);
    out[3] = static_cast<uint8_t>(word >> 24);
}

uint32_t load_le32(const uint8_t *in) {
    // Each byte is widened to unsigned before its shift; a high bit in the fourth byte would
    // otherwise be shifted into the sign of an int.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

void put_i32(uint8_t *out, const int32_t &cell) {
    store_le32(out, static_cast<uint32_t>(cell));
}

void put_f32(uint8_t *out, const float &cell) {
    uint32_t word = 0;
    // Copying the bytes keeps the bits where a cast would convert the number: 1.0f becomes
    // 0x3F800000, stored as 00 00 80 3F.
    snapshot_copy_bytes(&word, &cell, 4);
    store_le32(out, word);
}

void put_bool(uint8_t *out, const int32_t &cell) {
    // A cell of 5 is written as 1, so it comes back as 1.
    out[0] = cell != 0 ? 1 : 0;
}

void put_i32_run(uint8_t *out, const int32_t *cells, size_t count) {
    for (size_t i = 0; i < count; i++) put_i32(out + 4 * i, cells[i]);
}

void put_f32_run(uint8_t *out, const float *cells, size_t count) {
    for (size_t i = 0; i < count; i++) put_f32(out + 4 * i, cells[i]);
}

void put_bool_run(uint8_t *out, const int32_t *cells, size_t count) {
    for (size_t i = 0; i < count; i++) put_bool(out + i, cells[i]);
}

void put_u8_run(uint8_t *out, const uint8_t *cells, size_t count) {
    for (size_t i = 0; i < count; i++) out[i] = cells[i];
}

// i32 and f32 take the same path: the value formed from the bytes is copied
// into the cell unchanged, never converted.
void take_i32(const uint8_t *in, int32_t &cell) {
    uint32_t word = load_le32(in);
    snapshot_copy_bytes(&cell, &word, 4);
}

void take_f32(const uint8_t *in, float &cell) {
    uint32_t word = load_le32(in);
    snapshot_copy_bytes(&cell, &word, 4);
}

void take_bool(const uint8_t *in, int32_t &cell) {
    cell = in[0] != 0 ? 1 : 0;
}

void take_i32_run(const uint8_t *in, int32_t *cells, size_t count) {
    for (size_t i = 0; i < count; i++) take_i32(in + 4 * i, cells[i]);
}

void take_f32_run(const uint8_t *in, float *cells, size_t count) {
    for (size_t i = 0; i < count; i++) take_f32(in + 4 * i, cells[i]);
}

void take_bool_run(const uint8_t *in, int32_t *cells, size_t count) {
    // The image advances one byte per cell although each cell fills four in memory: cell 3 comes
    // from byte 3, not byte 12.
    for (size_t i = 0; i < count; i++) take_bool(in + i, cells[i]);
}

void take_u8_run(const uint8_t *in, uint8_t *cells, size_t count) {
    for (size_t i = 0; i < count; i++) cells[i] = in[i];
}
