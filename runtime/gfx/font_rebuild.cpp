/*
 * Brings font atlases up to date before a slot is handed out for use. A check resolves the handle,
 * bakes the marked fonts, and then runs the rebuild step if its condition holds. The step's result
 * stays in one shared state, so a failure carries over to the next check.
 */
#include "runtime/gfx/font_rebuild.h"

#include <SDL3/SDL.h>

#include <cstring>

#include "runtime/gfx/font_bake.h"
#include "runtime/gfx/graphics_options.h"

namespace {

TextRebuildState g_state;

bool test_input_on(void) {
    const char *value = SDL_getenv("TALVEX_ENABLE_TEST_INPUT");
    return value != nullptr && strcmp(value, "1") == 0;
}

// The injected failure count, taken from the environment the first time.
void read_failure_budget(void) {
    if (g_state.budget_read) return;
    int64_t budget = positive_integer(SDL_getenv("TALVEX_TEST_FONT_REBUILD_FAILURES"));
    // A count outside 1 to 8 leaves the budget at 0. The variable is marked as read either way, so
    // a spent budget is not refilled.
    if (budget >= 1 && budget <= 8) g_state.failure_budget = static_cast<int32_t>(budget);
    g_state.budget_read = true;
}

// Bakes every live font marked for rebuild: false when any bake failed.
bool bake_marked_fonts(bool *baked_any) {
    bool ok = true;
    for (int32_t i = 0; i < kFontSlots; i++) {
        const FontSlot &slot = font_slots()[i];
        if (!slot.live || !slot.needs_rebake) continue;
        // A font that fails keeps its mark and is tried again at the next check; the loop still
        // goes on to the others.
        if (font_bake(i)) {
            *baked_any = true;
        } else {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

const TextRebuildState &text_rebuild_state(void) {
    return g_state;
}

bool text_rebuild_step(void) {
    if (test_input_on()) {
        read_failure_budget();
        if (g_state.failure_budget > 0) {
            g_state.failure_budget--;
            g_state.failed = true;
            return false;
        }
    } else {
        g_state.failure_budget = 0;
        g_state.budget_read = false;
    }
    g_state.failed = false;
    return true;
}

void text_rebuild_reset(void) {
    g_state = TextRebuildState{};
}

FontSlot *font_rebuild_check(int32_t handle) {
    FontSlot *slot = font_slot_of(handle);
    if (slot == nullptr) return nullptr;
    bool baked_any = false;
    if (!bake_marked_fonts(&baked_any)) return nullptr;
    if ((baked_any || g_state.failed) && !text_rebuild_step()) return nullptr;
    return slot;
}
