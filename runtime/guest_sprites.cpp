// guest_load_sprite: the key store's side of sprite loading.
#include "runtime/guest_sprites.h"

#include <cstdlib>

#include "runtime/gfx/sprite_table.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace {

// For a single record the field name is hashed on from record_key, so the key equals the hash of
// the whole text "<record>.<field>"; an array keeps the record key and the field's own hash apart.
void store_record_field(uint32_t record_key, int32_t index, const char *field, int32_t value) {
    if (index < 0) {
        aot_i32_set(talvex::fnv1a_continue(talvex::fnv1a_continue(record_key, "."), field), value);
    } else {
        aot_int_array_set(record_key, talvex::fnv1a(field), index, value);
    }
}

}  // namespace

int32_t guest_load_sprite(uint32_t record_key, int32_t index, int32_t capacity, uint32_t path_key,
                          int32_t logical_width, int32_t logical_height) {
    // Refused before loading, because a store past the array's capacity is dropped silently and
    // the new handle would be lost: with capacity 4, index 4 stops here.
    if (logical_width < 1 || logical_height < 1 || (index >= 0 && index >= capacity)) return 0;
    char *path = aot_text_of_key(path_key);
    if (path == nullptr) return 0;
    int32_t handle = gfx_load_sprite(path, logical_width, logical_height);
    free(path);
    if (handle == 0) return 0;
    // Read before the stores below overwrite it; 0 means there is nothing to release.
    int32_t previous = aot_record_field_i32(record_key, index, "sprite_ref");
    store_record_field(record_key, index, "sprite_ref", handle);
    store_record_field(record_key, index, "width", logical_width);
    store_record_field(record_key, index, "height", logical_height);
    if (previous != 0) gfx_release_sprite(previous);
    return 1;
}
