/*
 * Keeps the shared array of font slots and converts between slot indexes and handles, whose
 * generation part lets a handle to a released font be refused.
 */
#include "runtime/gfx/font_table.h"

namespace {

FontSlot g_slots[kFontSlots];

}  // namespace

FontSlot *font_slots(void) {
    return g_slots;
}

int32_t font_handle(int32_t slot) {
    // The first slot at generation 2 gives 2 << 6 | 1 = 129; adding 1 to the index keeps 0 from
    // being a handle.
    return static_cast<int32_t>((g_slots[slot].generation & kFontGenerationMask) << 6 |
                                static_cast<uint32_t>(slot + 1));
}

FontSlot *font_slot_of(int32_t handle) {
    if (handle < 1) return nullptr;
    int32_t number = handle & 0x3F;
    if (number < 1 || number > kFontSlots) return nullptr;
    FontSlot &slot = g_slots[number - 1];
    if (!slot.live || slot.retired || static_cast<uint32_t>(handle >> 6) != slot.generation) return nullptr;
    return &slot;
}

void font_slot_clear(FontSlot *slot) {
    uint32_t generation = slot->generation;
    bool retired = slot->retired;
    *slot = FontSlot{};
    slot->generation = generation;
    slot->retired = retired;
}
