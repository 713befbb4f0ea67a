// Sprite table storage: handles, growth, release and the table's settings.
#include "runtime/gfx/sprite_table.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/env_integer.h"
#include "runtime/gfx/sprite_limits.h"

namespace {

// Sizes the first allocation only; later growth doubles the capacity in force.
constexpr int32_t kFirstCapacity = 256;
constexpr int32_t kMaxSpritesSetting = 1073741823;

// One instance, g_sprites, holds the whole state, and assigning SpriteTable{} returns it to empty
// with the limit unread. Because 0 is a valid setting, limit_read is what tells "read and zero"
// from "not read yet".
struct SpriteTable {
    SpriteEntry *entries;
    int32_t capacity;
    int32_t live_count;
    bool limit_read;
    int32_t limit_setting;
};

SpriteTable g_sprites;

void read_limit(void) {
    if (g_sprites.limit_read) return;
    g_sprites.limit_setting = gfx_env_integer("TALVEX_GFX_MAX_SPRITES", 0, 0, kMaxSpritesSetting);
    g_sprites.limit_read = true;
}

bool begins_with_one(const char *text) {
    return text != nullptr && text[0] == '1';
}

}  // namespace

int32_t gfx_sprite_limit_setting(void) {
    read_limit();
    return g_sprites.limit_setting;
}

// A setting of 500 gives 500; 0 and 2,000,000 both give kSpriteMaxSlots.
int32_t gfx_sprite_slot_limit(void) {
    int32_t setting = gfx_sprite_limit_setting();
    return setting == 0 || setting > kSpriteMaxSlots ? kSpriteMaxSlots : setting;
}

bool gfx_sprite_logging(void) {
    static const bool enabled = begins_with_one(SDL_getenv("TALVEX_GFX_LOG_SPRITES"));
    return enabled;
}

// A handle keeps slot + 1 in its low bits and the slot's generation above them, so low bits of 0
// name nothing. The generation must match as well as the live flag: after a release and a reuse of
// the slot, an old handle still points at a live entry but carries the earlier generation.
SpriteEntry *gfx_sprite_lookup(int32_t handle) {
    if (handle < 1) return nullptr;
    int32_t low = handle & kSpriteSlotMask;
    if (low == 0 || low > g_sprites.capacity) return nullptr;
    SpriteEntry *entry = &g_sprites.entries[low - 1];
    if (!entry->live || ((handle >> kSpriteSlotBits) & kSpriteGenerationMask) != entry->generation) return nullptr;
    return entry;
}

// The range test comes before the subtraction, which is only defined inside one array. The live
// flag is not tested, so an entry that is not live also yields a handle, which gfx_sprite_lookup
// then refuses.
int32_t gfx_sprite_handle_of(const SpriteEntry *entry) {
    if (entry == nullptr || g_sprites.entries == nullptr) return 0;
    if (entry < g_sprites.entries || entry >= g_sprites.entries + g_sprites.capacity) return 0;
    int32_t slot = static_cast<int32_t>(entry - g_sprites.entries);
    return sprite_handle(slot, entry->generation);
}

int32_t gfx_reserve_sprite_slots(int64_t wanted) {
    if (wanted <= g_sprites.capacity) return 1;
    int32_t limit = gfx_sprite_slot_limit();
    if (wanted > limit) return 0;
    // Doubling stops at the limit instead of passing it. With a limit of 1000 and 600 wanted, 256
    // becomes 512; 512 is above 1000 / 2, so the next step is 1000.
    int64_t capacity = g_sprites.capacity > 0 ? g_sprites.capacity : std::min(kFirstCapacity, limit);
    while (capacity < wanted) capacity = capacity <= limit / 2 ? capacity * 2 : limit;
    // A successful realloc may move the array, so SpriteEntry pointers taken before a growth must
    // be looked up again. On failure the old array and capacity stay in force.
    void *grown = realloc(g_sprites.entries, static_cast<size_t>(capacity) * sizeof(SpriteEntry));
    if (grown == nullptr) return 0;
    g_sprites.entries = static_cast<SpriteEntry *>(grown);
    // New entries must read as neither live nor retired, and with a null path, because the
    // free-slot search and the shut-down visit them unused.
    memset(g_sprites.entries + g_sprites.capacity, 0,
           static_cast<size_t>(capacity - g_sprites.capacity) * sizeof(SpriteEntry));
    g_sprites.capacity = static_cast<int32_t>(capacity);
    return 1;
}

int32_t gfx_sprite_free_slot(void) {
    for (int32_t slot = 0; slot < g_sprites.capacity; slot++) {
        const SpriteEntry &entry = g_sprites.entries[slot];
        if (!entry.live && !entry.retired) return slot;
    }
    return -1;
}

void gfx_sprite_count_loaded(void) {
    g_sprites.live_count++;
}

void gfx_sprite_clear_entry(SpriteEntry *entry) {
    int32_t generation = entry->generation;
    int32_t retired = entry->retired;
    *entry = SpriteEntry{};
    entry->generation = generation;
    entry->retired = retired;
    entry->page_index = -1;
}

bool gfx_sprite_owns_region(const SpriteEntry *entry) {
    const AtlasPage *page = gfx_atlas_page(entry->page_index);
    return entry->page_texture != nullptr && page != nullptr && page->texture == entry->page_texture;
}

void gfx_release_sprite(int32_t handle) {
    SpriteEntry *entry = gfx_sprite_lookup(handle);
    if (entry == nullptr) return;
    if (entry->reference_count >= 2) {
        entry->reference_count--;
        return;
    }
    // The region goes back before the entry is cleared, since clearing wipes the page, texture and
    // rectangle that identify it.
    if (gfx_sprite_owns_region(entry)) {
        gfx_atlas_release_region(entry->page_index, entry->region_x, entry->region_y, entry->region_width,
                                 entry->region_height);
    }
    free(entry->path);
    int32_t generation = entry->generation;
    gfx_sprite_clear_entry(entry);
    // The next generation makes every handle to this use of the slot stale. When it wraps from the
    // mask to 0, the slot is retired for good, as its oldest handles would otherwise match again.
    entry->generation = (generation + 1) & kSpriteGenerationMask;
    entry->retired = generation == kSpriteGenerationMask ? 1 : 0;
    g_sprites.live_count = std::max(0, g_sprites.live_count - 1);
}

void gfx_mark_sprites_for_rebake(void) {
    for (int32_t slot = 0; slot < g_sprites.capacity; slot++) {
        SpriteEntry &entry = g_sprites.entries[slot];
        if (entry.live && entry.logical_width > 0 && entry.logical_height > 0) entry.rebake_pending = 1;
    }
}

int32_t gfx_sprite_capacity(void) {
    return g_sprites.capacity;
}

SpriteEntry *gfx_sprite_slot(int32_t slot) {
    return slot >= 0 && slot < g_sprites.capacity ? &g_sprites.entries[slot] : nullptr;
}

int32_t gfx_sprite_live_count(void) {
    return g_sprites.live_count;
}

void gfx_sprite_table_shutdown(void) {
    // Entries that are not live have a null path, which free() accepts.
    for (int32_t slot = 0; slot < g_sprites.capacity; slot++) free(g_sprites.entries[slot].path);
    free(g_sprites.entries);
    g_sprites = SpriteTable{};
    gfx_sprite_limits_forget();
}
