// Encoding of one image entry, used by the generated writer and restore.
//
// i32 and f32 cells travel as 4 bytes least significant first, built from
// single bytes so the image needs no alignment and the result does not
// depend on the host's byte order. An f32 is moved as its bit pattern and
// never treated as a number, so NaN payloads and signed zeros survive. A
// bool is a 32-bit cell in memory and one byte, 0 or 1, in the image.
//
// The generated code makes one call per scalar and one per collection; the
// steps themselves live out of line in snapshot_codec.cpp, which keeps the
// thousands of generated steps quick to compile.
#pragma once

#include <cstddef>
#include <cstdint>

// Writer side: cell(s) -> image bytes.
void put_i32(uint8_t *out, const int32_t &cell);
void put_f32(uint8_t *out, const float &cell);
void put_bool(uint8_t *out, const int32_t &cell);
void put_i32_run(uint8_t *out, const int32_t *cells, size_t count);
void put_f32_run(uint8_t *out, const float *cells, size_t count);
void put_bool_run(uint8_t *out, const int32_t *cells, size_t count);
void put_u8_run(uint8_t *out, const uint8_t *cells, size_t count);

// Restore side: image bytes -> cell(s), every cell written whole.
void take_i32(const uint8_t *in, int32_t &cell);
void take_f32(const uint8_t *in, float &cell);
void take_bool(const uint8_t *in, int32_t &cell);
void take_i32_run(const uint8_t *in, int32_t *cells, size_t count);
void take_f32_run(const uint8_t *in, float *cells, size_t count);
void take_bool_run(const uint8_t *in, int32_t *cells, size_t count);
void take_u8_run(const uint8_t *in, uint8_t *cells, size_t count);

// Collections: the element count is the array's own capacity.
template <size_t N>
inline void put_i32_array(uint8_t *out, const int32_t (&cells)[N]) {
    put_i32_run(out, cells, N);
}
template <size_t N>
inline void put_f32_array(uint8_t *out, const float (&cells)[N]) {
    put_f32_run(out, cells, N);
}
template <size_t N>
inline void put_bool_array(uint8_t *out, const int32_t (&cells)[N]) {
    put_bool_run(out, cells, N);
}
template <size_t N>
inline void put_u8_array(uint8_t *out, const uint8_t (&cells)[N]) {
    put_u8_run(out, cells, N);
}
template <size_t N>
inline void take_i32_array(const uint8_t *in, int32_t (&cells)[N]) {
    take_i32_run(in, cells, N);
}
template <size_t N>
inline void take_f32_array(const uint8_t *in, float (&cells)[N]) {
    take_f32_run(in, cells, N);
}
template <size_t N>
inline void take_bool_array(const uint8_t *in, int32_t (&cells)[N]) {
    take_bool_run(in, cells, N);
}
template <size_t N>
inline void take_u8_array(const uint8_t *in, uint8_t (&cells)[N]) {
    take_u8_run(in, cells, N);
}
