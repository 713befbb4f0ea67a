// The key store: the runtime's tables of guest bindings.
//
// The guest program keeps every global in its own storage and, in its
// registration entry, binds each one here under its state key; it also
// registers every string literal under its string key. From then on both
// sides find a global by key. Three tables:
//
//   scalars   growable array of (state key, kind) registrations; the value is
//             either held here or read through the bound global's address
//   arrays    fixed table of 512 (state key, field key, element kind)
//             registrations; data is the guest's (bound) or ours (runtime-held)
//   literals  growable array of (string key, text); texts are the guest's
//             constant strings, never copied or freed here
//
// A lookup answers with the first registration of its keys, as a scan in
// registration order would; each table keeps a hash index for it
// (runtime/key_index.h), since every text the guest draws costs lookups by
// key. Only the game thread touches the key store, so there is no lock.
#pragma once

#include <cstddef>
#include <cstdint>

// Scalar kinds.
enum : uint32_t {
    KEY_STORE_SCALAR_I32 = 1,
    KEY_STORE_SCALAR_F32 = 2,
};

// Array element kinds. Eight-byte elements have a size but no binding or
// access function: nothing in the program uses them.
enum : uint32_t {
    KEY_STORE_ELEMENT_I32 = 1,
    KEY_STORE_ELEMENT_F32 = 2,
    KEY_STORE_ELEMENT_WIDE = 3,
    KEY_STORE_ELEMENT_U8 = 4,
    KEY_STORE_ELEMENT_U16 = 5,
};

struct ScalarRegistration {
    uint32_t state_key;
    uint32_t kind;   // KEY_STORE_SCALAR_*
    uint32_t bound;  // 0: value held here, 1: value lives at `value.address`
    union {
        int32_t i32;
        float f32;
        void *address;
    } value;
};

struct ArrayRegistration {
    uint32_t state_key;
    uint32_t field_key;     // 0 for a plain array
    uint32_t element_kind;  // KEY_STORE_ELEMENT_*
    uint32_t bound;         // 1: guest data, never freed, moved or grown
    uint64_t capacity;      // in elements
    void *data;
};

struct LiteralEntry {
    uint32_t string_key;
    uint32_t reserved;  // always 0
    const char *text;
};

inline constexpr size_t kKeyStoreArrayLimit = 512;
inline constexpr size_t kKeyStoreFirstScalarCapacity = 2048;
inline constexpr size_t kKeyStoreFirstLiteralCapacity = 512;
inline constexpr int64_t kKeyStoreMaxRuntimeElements = 1048576;

extern "C" {

// Binding operations, called by the guest's registration entry. The scalar
// binds return the registration, or null after a provisioning failure.
ScalarRegistration *aot_bind_i32_scalar(uint32_t state_key, int32_t *address);
ScalarRegistration *aot_bind_f32_scalar(uint32_t state_key, float *address);
void aot_bind_i32_array(uint32_t state_key, uint32_t field_key, int32_t *data, int64_t capacity);
void aot_bind_f32_array(uint32_t state_key, uint32_t field_key, float *data, int64_t capacity);
void aot_bind_u8_array(uint32_t state_key, uint32_t field_key, uint8_t *data, int64_t capacity);
void aot_clear_literals(void);
void aot_register_literal(uint32_t string_key, const char *text);

// Empties the key store: frees runtime-held arrays and the growable tables,
// forgets every binding and clears the provisioning-failure flag. Bound
// guest data is untouched.
void aot_reset(void);

// 1 unless a scalar or array registration could not be provisioned since the
// last reset.
int32_t aot_bindings_complete(void);

}  // extern "C"

// Table operations shared by the guest-callable functions.

size_t key_store_element_size(uint32_t element_kind);

ScalarRegistration *key_store_find_scalar(uint32_t state_key, uint32_t kind);
// Finds or appends a runtime-held registration holding 0; null on a
// provisioning failure (reported once per run on standard error).
ScalarRegistration *key_store_provide_scalar(uint32_t state_key, uint32_t kind);

ArrayRegistration *key_store_find_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind);
// Finds or appends a runtime-held registration with no data; null when the
// table is full (a provisioning failure).
ArrayRegistration *key_store_provide_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind);
// Binds guest data of any element kind; ignored for null data or capacity <= 0.
void key_store_bind_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind, void *data, int64_t capacity);
// Makes room for `count` elements: 1 when the registration now holds at least
// that many, 0 when refused (count outside 1..1,048,576, a bound array too
// small, or an allocation failure, which leaves the registration as it was).
int key_store_make_room(ArrayRegistration *array, int64_t count);

const LiteralEntry *key_store_find_literal(uint32_t string_key);

// Read-only views of the tables, in registration order.
size_t key_store_scalar_count(void);
size_t key_store_scalar_capacity(void);
const ScalarRegistration *key_store_scalar_at(size_t index);
size_t key_store_array_count(void);
const ArrayRegistration *key_store_array_at(size_t index);
size_t key_store_literal_count(void);
size_t key_store_literal_capacity(void);
const LiteralEntry *key_store_literal_at(size_t index);
