// Clip pushes and pops. The writer does not track the depth: the runtime
// refuses a frame whose pushes and pops do not balance.
#include "guest/core/gfx/command_buffers.h"
#include "guest/core/gfx/command_writer.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

using namespace gfx_cmd;
using gfx_writer::header;

void gfx_clip_begin(float x, float y, float w, float h) {
    int32_t c = header(kWordClips);
    if (c < 0 || c >= kMaxClips || !gfx_push_order_entry(kKindClipPush, c)) {
        gfx_writer::count_refusal(kWordClipsRefused);
        return;
    }
    gfx_writer::store(gfx_cmd_f32, record_at(kClipRecords, c), {x, y, w, h});
    header(kWordClips) = c + 1;
}

void gfx_clip_end(void) {
    if (!gfx_push_order_entry(kKindClipPop, 0)) gfx_writer::count_refusal(kWordClipsRefused);
}

void ui_viewport_clip_begin(uint32_t record_key, int32_t, int32_t) {
    auto field = [record_key](const char *name) { return aot_f32_get(talvex::fnv1a_continue(record_key, name)); };
    gfx_clip_begin(field(".viewport_x"), field(".viewport_y"), field(".viewport_w"), field(".viewport_h"));
}

void ui_viewport_clip_end(uint32_t, int32_t, int32_t) {
    gfx_clip_end();
}
