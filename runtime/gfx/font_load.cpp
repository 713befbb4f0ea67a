// Loading and releasing fonts.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/asset_root.h"
#include "runtime/gfx/font_bake.h"
#include "runtime/gfx/font_file.h"
#include "runtime/gfx/font_rebuild.h"
#include "runtime/gfx/font_table.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/whole_file.h"

namespace {

constexpr int32_t kNoSlot = -1;

// The whole file, or false after its log line.
bool read_font_file(const char *resolved, uint8_t **bytes, size_t *length) {
    switch (read_whole_file(resolved, 1, SIZE_MAX, bytes, length)) {
        case WholeFileResult::ok:
            return true;
        case WholeFileResult::open_failed:
            SDL_Log("talvex_load_font: failed to open %s", resolved);
            break;
        case WholeFileResult::seek_failed:
        case WholeFileResult::bad_size:
            SDL_Log("talvex_load_font: empty font %s", resolved);
            break;
        case WholeFileResult::alloc_failed:
            SDL_Log("talvex_load_font: malloc failed");
            break;
        case WholeFileResult::rewind_failed:
        case WholeFileResult::read_failed:
            SDL_Log("talvex_load_font: short read for %s", resolved);
            break;
    }
    return false;
}

// A live slot holding the same file at the same size.
int32_t same_font(const char *resolved, int32_t logical_size, const uint8_t *bytes, size_t length) {
    for (int32_t i = 0; i < kFontSlots; i++) {
        const FontSlot &slot = font_slots()[i];
        // The lengths are compared before memcmp, so it stays within both buffers. Comparing the
        // bytes as well as the path means a file rewritten since its first load gets a slot of its
        // own instead of the old glyphs.
        if (slot.live && slot.logical_size == logical_size && slot.length == length &&
            strcmp(slot.path, resolved) == 0 && memcmp(slot.bytes, bytes, length) == 0) {
            return i;
        }
    }
    return kNoSlot;
}

// One more reference to a shared font: its handle, or 0 at the limit.
int32_t share(int32_t index) {
    FontSlot &slot = font_slots()[index];
    // One more reference would overflow the signed count, so the load fails and the count stays as
    // it is.
    if (slot.references == INT32_MAX) return 0;
    slot.references++;
    return font_handle(index);
}

int32_t free_slot(void) {
    for (int32_t i = 0; i < kFontSlots; i++) {
        // A retired slot is not live either, so it needs its own test to stay out of use.
        if (!font_slots()[i].live && !font_slots()[i].retired) return i;
    }
    return kNoSlot;
}

// Opens the font in a cleared slot, which takes the bytes when it works.
bool open_font(FontSlot &slot, const char *resolved, int32_t logical_size, uint8_t *bytes, size_t length) {
    FontFileInfo file;
    if (!font_file_inspect(bytes, length, &file) || !stbtt_InitFont(&slot.info, bytes, file.font_offset)) {
        SDL_Log("talvex_load_font: stbtt_InitFont failed for %s", resolved);
        return false;
    }
    // The slot keeps the caller's buffer itself, not a copy, and slot.info points into it too, so
    // the bytes must stay allocated for as long as the font is used.
    slot.bytes = bytes;
    slot.length = length;
    slot.logical_size = logical_size;
    // The path buffer is as large as the one talvex_load_font resolves into, so nothing is cut off
    // and same_font can compare whole paths.
    snprintf(slot.path, sizeof slot.path, "%s", resolved);
    slot.font_offset = file.font_offset;
    slot.ascent = file.ascent;
    slot.descent = file.descent;
    slot.line_gap = file.line_gap;
    slot.live = true;
    slot.references = 1;
    return true;
}

// A font of its own in a free slot: its handle, or 0. The bytes are taken
// or freed.
int32_t load_into_free_slot(const char *resolved, int32_t logical_size, uint8_t *bytes, size_t length) {
    int32_t index = free_slot();
    if (index == kNoSlot) {
        SDL_Log("talvex_load_font: no free font slots");
        free(bytes);
        return 0;
    }
    FontSlot &slot = font_slots()[index];
    font_slot_clear(&slot);
    if (!open_font(slot, resolved, logical_size, bytes, length) || !font_bake(index)) {
        // Clearing frees nothing, so the bytes are freed once below whether the opening or the
        // bake failed. A failed bake leaves no atlas in this fresh slot, so there is no texture to
        // destroy.
        font_slot_clear(&slot);
        free(bytes);
        return 0;
    }
    int32_t handle = font_handle(index);
    SDL_Log("talvex_load_font: loaded %s logical_size=%d raster_size=%d scale=%.2f handle=%d", resolved, logical_size,
            slot.raster_size, static_cast<double>(slot.pixel_ratio), handle);
    return handle;
}

}  // namespace

int32_t talvex_load_font(const char *path, int32_t logical_size) {
    if (path == nullptr || logical_size <= 0 || !gfx_hook_window_exists()) return 0;
    char resolved[kAssetPathMaxChars + 1];
    if (!asset_resolve_path(path, resolved, sizeof resolved)) {
        SDL_Log("talvex_load_font: could not resolve %s", path);
        return 0;
    }
    uint8_t *bytes = nullptr;
    size_t length = 0;
    if (!read_font_file(resolved, &bytes, &length)) return 0;
    // Sharing is decided on the file's contents, so even a repeated load reads the whole file
    // first and then drops its copy.
    int32_t shared = same_font(resolved, logical_size, bytes, length);
    if (shared != kNoSlot) {
        free(bytes);
        return share(shared);
    }
    return load_into_free_slot(resolved, logical_size, bytes, length);
}

void talvex_gfx_release_font(int32_t handle) {
    FontSlot *slot = font_slot_of(handle);
    if (slot == nullptr) return;
    // Each load that shared the font added a reference, so only the release of the last one goes
    // on to free anything.
    if (slot->references >= 2) {
        slot->references--;
        return;
    }
    // A failed step does not stop the release; the reset clears the failed mark, so the next
    // font_rebuild_check does not run the step on its account.
    if (!text_rebuild_step()) text_rebuild_reset();
    if (slot->atlas != nullptr) SDL_DestroyTexture(slot->atlas);
    free(slot->bytes);
    // A new generation makes the old handle stale: the first slot at generation 0 has handle 1,
    // and the next font loaded there gets 1 << 6 | 1 = 65.
    uint32_t next = (slot->generation + 1) & kFontGenerationMask;
    font_slot_clear(slot);
    slot->generation = next;
    // After 0x1FFFFFF the mask brings the generation back to 0, and old handles would start to
    // match again, so the slot is taken out of use.
    if (next == 0) {
        slot->retired = true;
        SDL_Log("talvex_gfx_release_font: retired slot=%d after generation wrap",
                static_cast<int>(slot - font_slots()));
    }
}
