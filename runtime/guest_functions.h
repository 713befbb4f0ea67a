// Functions the guest program calls by key, and the runtime's own key-based
// reads. Unknown keys read as 0, 0.0, no text or length 0; negative indices
// read as 0 and writes to them are ignored; writes beyond a bound array's
// capacity are dropped without a message.
#pragma once

#include <cstdint>

// Which companion `aot_length_query` reads.
enum : int32_t {
    AOT_LENGTH = 1,       // ".length"
    AOT_MAX_LENGTH = 2,   // ".max_length"
    AOT_CHAR_LENGTH = 3,  // ".char_length"
};

extern "C" {

int32_t aot_i32_get(uint32_t state_key);
void aot_i32_set(uint32_t state_key, int32_t value);
float aot_f32_get(uint32_t state_key);
void aot_f32_set(uint32_t state_key, float value);

// Integer arrays: an i32 registration answers first, then u8, then u16.
int32_t aot_int_array_get(uint32_t state_key, uint32_t field_key, int32_t index);
void aot_int_array_set(uint32_t state_key, uint32_t field_key, int32_t index, int32_t value);
void aot_f32_array_set(uint32_t state_key, uint32_t field_key, int32_t index, float value);

// The i32 companion ".length", ".max_length" or ".char_length" of a key when
// one is registered; otherwise the byte length (1, 2) or character count (3)
// of the key's literal; otherwise 0.
int32_t aot_length_query(uint32_t key, int32_t which);

// Copies `count` integer values into the plain array `dst_key`, from the plain
// integer array `src_key` or, when only a literal has that key, from the
// literal's bytes (0 past its end).
void guest_copy_literal(uint32_t dst_key, int32_t dst_offset, uint32_t src_key, int32_t src_offset, int32_t count);

// Runtime-internal.

// The text a key stands for, as a new NUL-terminated copy the caller frees
// with free(): a byte or integer array of ".length" values 1..255, else the
// literal's text. Null when there is none.
char *aot_text_of_key(uint32_t key);

// A record's field: the scalar "<record>.<field>" for index < 0, else element
// `index` of the record array's field column.
int32_t aot_record_field_i32(uint32_t record_key, int32_t index, const char *field_name);

}  // extern "C"
