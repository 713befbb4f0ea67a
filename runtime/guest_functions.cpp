// Keyed reads and writes, length queries, text resolution and literal copies.
#include "runtime/guest_functions.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/key_store.h"
#include "runtime/state_key.h"
#include "runtime/utf8.h"

namespace {

// ---------------------------------------------------------------------------
// Element access on one registration. Callers have checked index < capacity.

int32_t read_int_element(const ArrayRegistration *array, int64_t index) {
    switch (array->element_kind) {
        case KEY_STORE_ELEMENT_I32:
            return static_cast<const int32_t *>(array->data)[index];
        case KEY_STORE_ELEMENT_U8:
            return static_cast<const uint8_t *>(array->data)[index];
        case KEY_STORE_ELEMENT_U16:
            return static_cast<const uint16_t *>(array->data)[index];
        default:
            return 0;
    }
}

void write_int_element(ArrayRegistration *array, int64_t index, int32_t value) {
    switch (array->element_kind) {
        case KEY_STORE_ELEMENT_I32:
            static_cast<int32_t *>(array->data)[index] = value;
            break;
        case KEY_STORE_ELEMENT_U8:
            static_cast<uint8_t *>(array->data)[index] = static_cast<uint8_t>(value);
            break;
        case KEY_STORE_ELEMENT_U16:
            static_cast<uint16_t *>(array->data)[index] = static_cast<uint16_t>(value);
            break;
        default:
            break;
    }
}

bool holds_index(const ArrayRegistration *array, int64_t index) {
    return array != nullptr && index >= 0 && static_cast<uint64_t>(index) < array->capacity;
}

int32_t *i32_cell(ScalarRegistration *s) {
    return s->bound ? static_cast<int32_t *>(s->value.address) : &s->value.i32;
}

float *f32_cell(ScalarRegistration *s) {
    return s->bound ? static_cast<float *>(s->value.address) : &s->value.f32;
}

const char *companion_suffix(int32_t which) {
    switch (which) {
        case AOT_LENGTH:
            return ".length";
        case AOT_MAX_LENGTH:
            return ".max_length";
        case AOT_CHAR_LENGTH:
            return ".char_length";
        default:
            return nullptr;
    }
}

// The i32 scalar value of a key's companion, or `fallback` when none is registered.
int32_t companion_value(uint32_t key, const char *suffix, bool *found) {
    ScalarRegistration *s = key_store_find_scalar(talvex::fnv1a_continue(key, suffix), KEY_STORE_SCALAR_I32);
    *found = s != nullptr;
    return s != nullptr ? *i32_cell(s) : 0;
}

int32_t saturated_position(int32_t offset, int32_t j) {
    int64_t position = static_cast<int64_t>(offset) + j;
    if (position > INT32_MAX) return INT32_MAX;
    if (position < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(position);
}

char *copy_text(const char *text, size_t length) {
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy == nullptr) return nullptr;
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Text held in a byte or integer array: ".length" elements, each 1..255.
char *text_of_array(uint32_t key, const ArrayRegistration *array) {
    bool found = false;
    int32_t length = companion_value(key, ".length", &found);
    if (length < 0 || static_cast<uint64_t>(length) > array->capacity) return nullptr;
    char *text = static_cast<char *>(malloc(static_cast<size_t>(length) + 1));
    if (text == nullptr) return nullptr;
    for (int32_t i = 0; i < length; i++) {
        int32_t value = aot_int_array_get(key, 0, i);
        if (value < 1 || value > 255) {
            free(text);
            return nullptr;
        }
        text[i] = static_cast<char>(value);
    }
    text[length] = '\0';
    return text;
}

// The registration an integer write to (key, field key) goes to: an i32
// array, else a u8 one, else a u16 one; without any, a new runtime-held i32
// array. Null when that cannot be provisioned.
ArrayRegistration *int_array_target(uint32_t state_key, uint32_t field_key) {
    static const uint32_t kinds[] = {KEY_STORE_ELEMENT_I32, KEY_STORE_ELEMENT_U8, KEY_STORE_ELEMENT_U16};
    for (uint32_t kind : kinds) {
        ArrayRegistration *array = key_store_find_array(state_key, field_key, kind);
        if (array != nullptr) return array;
    }
    return key_store_provide_array(state_key, field_key, KEY_STORE_ELEMENT_I32);
}

// Stores at a non-negative index: an i32 array makes room for it (a bound
// one only has the room it has); byte and 16-bit arrays are never grown and
// take what fits.
void store_int_element(ArrayRegistration *array, int64_t index, int32_t value) {
    bool room = array->element_kind == KEY_STORE_ELEMENT_I32 ? key_store_make_room(array, index + 1) != 0
                                                             : holds_index(array, index);
    if (room) write_int_element(array, index, value);
}

// The values of a copy, written in order into the destination array, which
// is looked up once, at the first position that is not negative.
class IntArrayWriter {
public:
    explicit IntArrayWriter(uint32_t key) : key_(key) {}
    void write(int32_t position, int32_t value) {
        if (position < 0) return;
        if (!resolved_) {
            array_ = int_array_target(key_, 0);
            resolved_ = true;
        }
        if (array_ != nullptr) store_int_element(array_, position, value);
    }

private:
    uint32_t key_;
    bool resolved_ = false;
    ArrayRegistration *array_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// Scalars

int32_t aot_i32_get(uint32_t state_key) {
    ScalarRegistration *s = key_store_find_scalar(state_key, KEY_STORE_SCALAR_I32);
    return s != nullptr ? *i32_cell(s) : 0;
}

void aot_i32_set(uint32_t state_key, int32_t value) {
    ScalarRegistration *s = key_store_provide_scalar(state_key, KEY_STORE_SCALAR_I32);
    if (s != nullptr) *i32_cell(s) = value;
}

float aot_f32_get(uint32_t state_key) {
    ScalarRegistration *s = key_store_find_scalar(state_key, KEY_STORE_SCALAR_F32);
    return s != nullptr ? *f32_cell(s) : 0.0f;
}

void aot_f32_set(uint32_t state_key, float value) {
    ScalarRegistration *s = key_store_provide_scalar(state_key, KEY_STORE_SCALAR_F32);
    if (s != nullptr) *f32_cell(s) = value;
}

// ---------------------------------------------------------------------------
// Arrays

int32_t aot_int_array_get(uint32_t state_key, uint32_t field_key, int32_t index) {
    if (index < 0) return 0;
    // An i32 array answers when it holds the index; otherwise a byte array,
    // then a 16-bit array of the same keys is asked.
    static const uint32_t kinds[] = {KEY_STORE_ELEMENT_I32, KEY_STORE_ELEMENT_U8, KEY_STORE_ELEMENT_U16};
    for (uint32_t kind : kinds) {
        ArrayRegistration *array = key_store_find_array(state_key, field_key, kind);
        if (holds_index(array, index)) return read_int_element(array, index);
    }
    return 0;
}

void aot_int_array_set(uint32_t state_key, uint32_t field_key, int32_t index, int32_t value) {
    if (index < 0) return;
    ArrayRegistration *array = int_array_target(state_key, field_key);
    if (array != nullptr) store_int_element(array, index, value);
}

void aot_f32_array_set(uint32_t state_key, uint32_t field_key, int32_t index, float value) {
    if (index < 0) return;
    ArrayRegistration *array = key_store_provide_array(state_key, field_key, KEY_STORE_ELEMENT_F32);
    if (array != nullptr && key_store_make_room(array, static_cast<int64_t>(index) + 1)) {
        static_cast<float *>(array->data)[index] = value;
    }
}

// ---------------------------------------------------------------------------
// Lengths and texts

int32_t aot_length_query(uint32_t key, int32_t which) {
    const char *suffix = companion_suffix(which);
    if (suffix == nullptr) return 0;
    bool found = false;
    int32_t value = companion_value(key, suffix, &found);
    if (found) return value;

    const LiteralEntry *literal = key_store_find_literal(key);
    if (literal == nullptr || literal->text == nullptr) return 0;
    if (which == AOT_CHAR_LENGTH) return utf8_char_count(literal->text);
    size_t length = strlen(literal->text);
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

char *aot_text_of_key(uint32_t key) {
    const ArrayRegistration *array = key_store_find_array(key, 0, KEY_STORE_ELEMENT_U8);
    if (array == nullptr) array = key_store_find_array(key, 0, KEY_STORE_ELEMENT_I32);
    if (array != nullptr) return text_of_array(key, array);

    const LiteralEntry *literal = key_store_find_literal(key);
    if (literal == nullptr || literal->text == nullptr) return nullptr;
    return copy_text(literal->text, strlen(literal->text));
}

void guest_copy_literal(uint32_t dst_key, int32_t dst_offset, uint32_t src_key, int32_t src_offset, int32_t count) {
    if (count <= 0) return;
    bool source_is_array = key_store_find_array(src_key, 0, KEY_STORE_ELEMENT_U8) != nullptr ||
                           key_store_find_array(src_key, 0, KEY_STORE_ELEMENT_I32) != nullptr;
    const LiteralEntry *literal = source_is_array ? nullptr : key_store_find_literal(src_key);
    IntArrayWriter destination(dst_key);

    if (literal == nullptr || literal->text == nullptr) {
        // Read everything before writing, so a copy that overlaps within one
        // array behaves as if the source had been copied first.
        int32_t *values = static_cast<int32_t *>(malloc(static_cast<size_t>(count) * sizeof(int32_t)));
        if (values == nullptr) return;
        for (int32_t j = 0; j < count; j++)
            values[j] = aot_int_array_get(src_key, 0, saturated_position(src_offset, j));
        for (int32_t j = 0; j < count; j++) destination.write(saturated_position(dst_offset, j), values[j]);
        free(values);
        return;
    }

    std::string_view text(literal->text);
    for (int32_t j = 0; j < count; j++) {
        int32_t position = saturated_position(src_offset, j);
        int32_t value = 0;
        if (position >= 0 && static_cast<size_t>(position) < text.size()) {
            value = static_cast<unsigned char>(text[static_cast<size_t>(position)]);
        }
        destination.write(saturated_position(dst_offset, j), value);
    }
}

int32_t aot_record_field_i32(uint32_t record_key, int32_t index, const char *field_name) {
    if (field_name == nullptr) return 0;
    if (index < 0) {
        uint32_t key = talvex::fnv1a_continue(talvex::fnv1a_continue(record_key, "."), field_name);
        return aot_i32_get(key);
    }
    return aot_int_array_get(record_key, talvex::fnv1a(field_name), index);
}
