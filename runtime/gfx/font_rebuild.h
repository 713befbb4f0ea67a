// Keeping text up to date: the rebuild check before every text draw and
// measurement, and the text rebuild step with its injected failures for
// tests (TALVEX_ENABLE_TEST_INPUT=1 and TALVEX_TEST_FONT_REBUILD_FAILURES).
#pragma once

#include <cstdint>

#include "runtime/gfx/font_table.h"

struct TextRebuildState {
    bool failed;
    int32_t failure_budget;  // 0 ... 8
    bool budget_read;
};

const TextRebuildState &text_rebuild_state(void);

// Succeeds unless a test asked for failures and some are left.
bool text_rebuild_step(void);

// The rebuild state back to its start: no budget, unread, not failed.
void text_rebuild_reset(void);

// The live font a handle names, after every font marked for rebuild was
// baked again and, when any was or the last step failed, the text rebuild
// step ran; null when the handle names none or a bake or the step failed.
FontSlot *font_rebuild_check(int32_t handle);
