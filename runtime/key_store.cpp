// The key store's three tables: lookup, provisioning, growth and reset.
#include "runtime/key_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/host_buffers.h"
#include "runtime/key_index.h"

namespace {

// All zero bytes are the valid empty state: null tables, zero counts, a clear flag. Static storage
// starts that way and aot_reset returns to it with one memset, so a new field must also mean empty
// when zero. Entries are appended and dropped only all together, so positions stay true in between
// and the indexes can hold them.
struct KeyStore {
    ScalarRegistration *scalars;
    size_t scalar_count;
    size_t scalar_capacity;

    ArrayRegistration arrays[kKeyStoreArrayLimit];
    size_t array_count;

    LiteralEntry *literals;
    size_t literal_count;
    size_t literal_capacity;

    // Set by the first provisioning failure; keeps later ones quiet.
    bool provisioning_failed;
};

KeyStore g_store;

// Indexes over the three tables; a lookup scans its table only while its
// index is unusable.
KeyIndex g_scalar_index;
KeyIndex g_array_index;
KeyIndex g_literal_index;

// Lookup and insertion must both hash through this helper; with two different hashes the index
// would miss a registered entry and a duplicate would be appended.
uint32_t scalar_hash(uint32_t state_key, uint32_t kind) {
    return key_index_hash(state_key, 0, kind);
}

uint32_t array_hash(uint32_t state_key, uint32_t field_key, uint32_t element_kind) {
    return key_index_hash(state_key, field_key, element_kind);
}

uint32_t literal_hash(uint32_t string_key) {
    return key_index_hash(string_key, 0, 0);
}

// Prints the provisioning message once per run and sets the flag.
void report_provisioning_failure(const char *what, size_t number) {
    if (!g_store.provisioning_failed) {
        fprintf(stderr, "Talvex mobile AOT could not provision %s registration %zu\n", what, number);
    }
    g_store.provisioning_failed = true;
}

// Grows a table to `first` entries, then by doubling. Returns the new block,
// or null when the byte size would overflow or the allocation fails (the old
// block is then still valid).
void *grow_table(void *block, size_t capacity, size_t first, size_t entry_size, size_t *new_capacity) {
    // With `first` 2048 the capacity runs 0, 2048, 4096, 8192. A doubling that wraps gives a
    // smaller number, which the first test catches; the division checks the byte size without a
    // product that could itself overflow.
    size_t wanted = capacity == 0 ? first : capacity * 2;
    if (wanted < capacity || wanted > SIZE_MAX / entry_size) return nullptr;
    // realloc may move the block, so an entry pointer taken before a growth must not be used after
    // it.
    void *grown = realloc(block, wanted * entry_size);
    if (grown == nullptr) return nullptr;
    *new_capacity = wanted;
    return grown;
}

// Leaves `bound` as it is, so the caller decides what the registration becomes. free accepts null,
// so an entry that never got data needs no test of its own.
void free_runtime_data(ArrayRegistration *array) {
    if (!array->bound) free(array->data);
    array->data = nullptr;
    array->capacity = 0;
}

}  // namespace

size_t key_store_element_size(uint32_t element_kind) {
    switch (element_kind) {
        case KEY_STORE_ELEMENT_I32:
            return 4;
        case KEY_STORE_ELEMENT_F32:
            return 4;
        case KEY_STORE_ELEMENT_WIDE:
            return 8;
        case KEY_STORE_ELEMENT_U8:
            return 1;
        case KEY_STORE_ELEMENT_U16:
            return 2;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Scalars

ScalarRegistration *key_store_find_scalar(uint32_t state_key, uint32_t kind) {
    // The index asks this only when the full hashes agree, since different keys may share a hash.
    // The scan below uses the same test.
    auto matches = [state_key, kind](size_t i) {
        return g_store.scalars[i].state_key == state_key && g_store.scalars[i].kind == kind;
    };
    if (g_scalar_index.usable()) {
        int64_t found = g_scalar_index.find(scalar_hash(state_key, kind), matches);
        return found < 0 ? nullptr : &g_store.scalars[found];
    }
    for (size_t i = 0; i < g_store.scalar_count; i++) {
        if (matches(i)) return &g_store.scalars[i];
    }
    return nullptr;
}

ScalarRegistration *key_store_provide_scalar(uint32_t state_key, uint32_t kind) {
    ScalarRegistration *found = key_store_find_scalar(state_key, kind);
    if (found != nullptr) return found;

    if (g_store.scalar_count == g_store.scalar_capacity) {
        size_t capacity = 0;
        void *grown = grow_table(g_store.scalars, g_store.scalar_capacity, kKeyStoreFirstScalarCapacity,
                                 sizeof(ScalarRegistration), &capacity);
        if (grown == nullptr) {
            // Names the registration that found no room: 2049 when growing past 2048 entries
            // fails.
            report_provisioning_failure("scalar", g_store.scalar_count + 1);
            return nullptr;
        }
        g_store.scalars = static_cast<ScalarRegistration *>(grown);
        g_store.scalar_capacity = capacity;
    }
    // Room comes first, then the index, then the count. The position recorded is the one appended
    // next, and a failed growth has already returned, so the index names no entry that does not
    // exist. An index that gives up here is no failure, because lookups then scan the table.
    g_scalar_index.insert(scalar_hash(state_key, kind), g_store.scalar_count);
    ScalarRegistration *s = &g_store.scalars[g_store.scalar_count++];
    // realloc leaves the added part of the block unset; this zeroing makes the entry runtime-held
    // with value 0.
    memset(s, 0, sizeof(*s));
    s->state_key = state_key;
    s->kind = kind;
    return s;
}

// An existing registration is turned into a bound one. `value` is a union, so the address
// overwrites a number held there before, and a reader must check `bound` before choosing a member.
static ScalarRegistration *bind_scalar(uint32_t state_key, uint32_t kind, void *address) {
    ScalarRegistration *s = key_store_provide_scalar(state_key, kind);
    if (s == nullptr) return nullptr;
    s->bound = 1;
    s->value.address = address;
    return s;
}

ScalarRegistration *aot_bind_i32_scalar(uint32_t state_key, int32_t *address) {
    return bind_scalar(state_key, KEY_STORE_SCALAR_I32, address);
}

ScalarRegistration *aot_bind_f32_scalar(uint32_t state_key, float *address) {
    return bind_scalar(state_key, KEY_STORE_SCALAR_F32, address);
}

// ---------------------------------------------------------------------------
// Arrays

ArrayRegistration *key_store_find_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind) {
    auto matches = [state_key, field_key, element_kind](size_t i) {
        const ArrayRegistration &a = g_store.arrays[i];
        return a.state_key == state_key && a.field_key == field_key && a.element_kind == element_kind;
    };
    if (g_array_index.usable()) {
        int64_t found = g_array_index.find(array_hash(state_key, field_key, element_kind), matches);
        return found < 0 ? nullptr : &g_store.arrays[found];
    }
    for (size_t i = 0; i < g_store.array_count; i++) {
        if (matches(i)) return &g_store.arrays[i];
    }
    return nullptr;
}

ArrayRegistration *key_store_provide_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind) {
    ArrayRegistration *found = key_store_find_array(state_key, field_key, element_kind);
    if (found != nullptr) return found;

    // This table lies inside the store and does not move, so pointers to its entries outlast later
    // registrations. The 513th distinct key triple is refused, while one already present was
    // returned above even with a full table.
    if (g_store.array_count == kKeyStoreArrayLimit) {
        report_provisioning_failure("array", kKeyStoreArrayLimit + 1);
        return nullptr;
    }
    g_array_index.insert(array_hash(state_key, field_key, element_kind), g_store.array_count);
    ArrayRegistration *a = &g_store.arrays[g_store.array_count++];
    memset(a, 0, sizeof(*a));
    a->state_key = state_key;
    a->field_key = field_key;
    a->element_kind = element_kind;
    return a;
}

void key_store_bind_array(uint32_t state_key, uint32_t field_key, uint32_t element_kind, void *data, int64_t capacity) {
    if (data == nullptr || capacity <= 0) return;
    ArrayRegistration *a = key_store_provide_array(state_key, field_key, element_kind);
    if (a == nullptr) return;
    // Must run while `bound` still describes the old data: with the flag set first, a runtime-held
    // block would not be freed.
    free_runtime_data(a);
    a->bound = 1;
    a->data = data;
    a->capacity = static_cast<uint64_t>(capacity);
}

void aot_bind_i32_array(uint32_t state_key, uint32_t field_key, int32_t *data, int64_t capacity) {
    key_store_bind_array(state_key, field_key, KEY_STORE_ELEMENT_I32, data, capacity);
}

void aot_bind_f32_array(uint32_t state_key, uint32_t field_key, float *data, int64_t capacity) {
    key_store_bind_array(state_key, field_key, KEY_STORE_ELEMENT_F32, data, capacity);
}

void aot_bind_u8_array(uint32_t state_key, uint32_t field_key, uint8_t *data, int64_t capacity) {
    key_store_bind_array(state_key, field_key, KEY_STORE_ELEMENT_U8, data, capacity);
}

int key_store_make_room(ArrayRegistration *array, int64_t count) {
    if (array == nullptr || count < 1 || count > kKeyStoreMaxRuntimeElements) return 0;
    uint64_t wanted = static_cast<uint64_t>(count);
    // A bound array also passes when it is already large enough. A smaller count changes nothing,
    // as arrays do not shrink here.
    if (array->capacity >= wanted) return 1;
    if (array->bound) return 0;

    size_t element_size = key_store_element_size(array->element_kind);
    if (element_size == 0) return 0;
    // Null data makes realloc allocate afresh. An I32 array going from 10 to 16 elements is
    // resized to 64 bytes, and bytes 40 to 63 are then zeroed. The count limit keeps the product
    // at 8 MiB or less.
    void *grown = realloc(array->data, wanted * element_size);
    if (grown == nullptr) return 0;
    // New elements start at zero; the runtime-held array grows to exactly the
    // count asked for.
    memset(static_cast<unsigned char *>(grown) + array->capacity * element_size, 0,
           (wanted - array->capacity) * element_size);
    array->data = grown;
    array->capacity = wanted;
    return 1;
}

// ---------------------------------------------------------------------------
// Literals

static LiteralEntry *find_literal(uint32_t string_key) {
    auto matches = [string_key](size_t i) { return g_store.literals[i].string_key == string_key; };
    if (g_literal_index.usable()) {
        int64_t found = g_literal_index.find(literal_hash(string_key), matches);
        return found < 0 ? nullptr : &g_store.literals[found];
    }
    for (size_t i = 0; i < g_store.literal_count; i++) {
        if (matches(i)) return &g_store.literals[i];
    }
    return nullptr;
}

const LiteralEntry *key_store_find_literal(uint32_t string_key) {
    return find_literal(string_key);
}

void aot_clear_literals(void) {
    // The block and its capacity stay for the next registrations. The guard keeps memset away from
    // the null table of an empty store.
    if (g_store.literal_count > 0) memset(g_store.literals, 0, g_store.literal_count * sizeof(LiteralEntry));
    g_store.literal_count = 0;
    g_literal_index.clear();
}

void aot_register_literal(uint32_t string_key, const char *text) {
    LiteralEntry *existing = find_literal(string_key);
    // A repeated key takes the new text in place, so its position and index entry stay right. Only
    // the pointer is stored, so the text must outlive the entry.
    if (existing != nullptr) {
        existing->text = text;
        return;
    }
    if (g_store.literal_count == g_store.literal_capacity) {
        size_t capacity = 0;
        void *grown = grow_table(g_store.literals, g_store.literal_capacity, kKeyStoreFirstLiteralCapacity,
                                 sizeof(LiteralEntry), &capacity);
        if (grown == nullptr) return;  // the literal is silently not registered
        g_store.literals = static_cast<LiteralEntry *>(grown);
        g_store.literal_capacity = capacity;
    }
    g_literal_index.insert(literal_hash(string_key), g_store.literal_count);
    LiteralEntry *entry = &g_store.literals[g_store.literal_count++];
    entry->string_key = string_key;
    entry->reserved = 0;
    entry->text = text;
}

// ---------------------------------------------------------------------------
// Reset and inspection

void aot_reset(void) {
    // Runs before the memset, which wipes the data pointers and `bound` flags needed here.
    for (size_t i = 0; i < g_store.array_count; i++) free_runtime_data(&g_store.arrays[i]);
    free(g_store.scalars);
    free(g_store.literals);
    memset(&g_store, 0, sizeof(g_store));
    // The indexes must go with their tables, or a leftover position would lead a lookup into freed
    // entries.
    g_scalar_index.clear();
    g_array_index.clear();
    g_literal_index.clear();
    host_buffers_forget();
}

// A literal that found no room or a refused key_store_make_room does not set the flag.
int32_t aot_bindings_complete(void) {
    return g_store.provisioning_failed ? 0 : 1;
}

size_t key_store_scalar_count(void) {
    return g_store.scalar_count;
}
size_t key_store_scalar_capacity(void) {
    return g_store.scalar_capacity;
}
// Slots allocated but not yet registered also give null, because the count is the limit and not
// the capacity.
const ScalarRegistration *key_store_scalar_at(size_t index) {
    return index < g_store.scalar_count ? &g_store.scalars[index] : nullptr;
}
size_t key_store_array_count(void) {
    return g_store.array_count;
}
const ArrayRegistration *key_store_array_at(size_t index) {
    return index < g_store.array_count ? &g_store.arrays[index] : nullptr;
}
size_t key_store_literal_count(void) {
    return g_store.literal_count;
}
size_t key_store_literal_capacity(void) {
    return g_store.literal_capacity;
}
const LiteralEntry *key_store_literal_at(size_t index) {
    return index < g_store.literal_count ? &g_store.literals[index] : nullptr;
}
