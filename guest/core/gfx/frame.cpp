// Frame construction: the reset of the header, frame begin and end, and the
// order list every command goes through.
#include "guest/core/gfx/command_buffers.h"
#include "guest/core/gfx/command_writer.h"

using namespace gfx_cmd;
using gfx_writer::header;

namespace {

// Header words the guest owns and the reset zeroes: 2-9, 22-25 and 27-30.
// Words 10-21 are the runtime's write-back; 26 and 31 stay untouched.
constexpr Word kZeroedAtReset[] = {
    kWordFlags,       kWordLines,        kWordInstances, kWordLinesRefused, kWordInstancesRefused,
    kWordTexts,       kWordTextsRefused, kWordTextBytes, kWordOrderCount,   kWordOrderRefused,
    kWordRects,       kWordRectsRefused, kWordClips,     kWordClipsRefused, kWordRuns,
    kWordRunsRefused,
};

bool sprite_run_open(void) {
    return gfx_sprite_writer_token != 0;
}

}  // namespace

void gfx_reset_commands(void) {
    gfx_sprite_writer_frame_generation = gfx_writer::wrapping_add(gfx_sprite_writer_frame_generation, 1);
    if (gfx_sprite_writer_frame_generation <= 0) gfx_sprite_writer_frame_generation = 1;
    gfx_sprite_writer_token = 0;  // an open run is dropped with the frame
    header(kWordMagic) = kMagic;
    header(kWordVersion) = kVersion;
    // Pool contents stay: the counts alone say which records belong to the frame.
    for (Word word : kZeroedAtReset) header(word) = 0;
}

void gfx_frame_begin(void) {
    if (gfx_frame_construction_active == 1) {
        gfx_frame_construction_invalid = 1;
        return;
    }
    gfx_reset_commands();
    gfx_frame_construction_invalid = 0;
    gfx_frame_construction_active = 1;
}

void gfx_mark_frame_complete(void) {
    if (header(kWordFlags) < kFlagComplete) header(kWordFlags) += kFlagComplete;
}

int32_t gfx_frame_end(int32_t result) {
    bool bad =
        gfx_frame_construction_active == 0 || gfx_frame_construction_invalid == 1 || result != 0 || sprite_run_open();
    gfx_frame_construction_active = 0;
    if (bad) {
        // The runtime sees an empty frame without its complete bit and draws nothing.
        gfx_reset_commands();
        return result;
    }
    gfx_mark_frame_complete();
    return 0;
}

int32_t gfx_push_order_entry(int32_t kind, int32_t index) {
    int32_t n = header(kWordOrderCount);
    if (n < 0 || n >= kMaxOrder) {
        gfx_writer::count_refusal(kWordOrderRefused);
        return 0;
    }
    guest::checked_set(gfx_cmd_i32, record_at(kOrderEntries, n), kind * kOrderKindScale + index);
    header(kWordOrderCount) = n + 1;
    return 1;
}
