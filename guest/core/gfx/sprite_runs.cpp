// Sprite runs: blocks of consecutive sprite instances drawn as one order
// entry. One run at a time is open, named by its token; instances are pushed
// into the room it reserved, and closing it commits the first `count` of
// them (header word 4 moves past them) and appends the run's order entry.
#include "guest/core/gfx/command_buffers.h"
#include "guest/core/gfx/command_writer.h"

using namespace gfx_cmd;
using gfx_writer::header;

namespace {

// Zero marks that no run is open, so the test for a positive token keeps a caller that holds
// begin's failure result from matching the idle state.
bool open_token(int32_t token) {
    return token > 0 && token == gfx_sprite_writer_token;
}

// The range of start is tested before kMaxInstances - start is taken, so the subtraction cannot
// overflow and the room it gives is never negative.
bool begin_allowed(int32_t capacity, int32_t clip, int32_t further_words) {
    int32_t start = header(kWordInstances);
    int32_t runs = header(kWordRuns);
    int32_t order = header(kWordOrderCount);
    return gfx_sprite_writer_token == 0 && start >= 0 && start <= kMaxInstances && capacity <= kMaxInstances - start &&
           runs >= 0 && runs < kMaxRuns && order >= 0 && order < kMaxOrder && clip >= -1 && further_words == 0;
}

// The checks acceptance makes of an instance, short of finiteness.
bool instance_allowed(int32_t sprite, int32_t reserved, float w, float h, float source_x, float source_y,
                      float source_w, float source_h, float scale_x, float scale_y) {
    // A comparison with NaN is false, so a NaN size or source is refused here; a NaN scale differs
    // from 0 and passes, as does an infinite size.
    bool size = w > 0 && h > 0;
    // The source sides must be both zero or both positive: 0 x 0 passes, 16 x 0 does not.
    bool source =
        source_x >= 0 && source_y >= 0 && source_w >= 0 && source_h >= 0 && (source_w == 0) == (source_h == 0);
    return sprite != 0 && reserved == 0 && size && source && scale_x != 0 && scale_y != 0;
}

}  // namespace

// Begin reserves room only in the writer's own state. The header counts stay as they are until
// end, so an abandoned run leaves nothing to undo there.
int32_t gfx_sprite_writer_begin(int32_t capacity, int32_t clip, int32_t material, int32_t blend, int32_t filter,
                                int32_t pass, int32_t flags) {
    if (capacity <= 0) return 0;  // counts nothing
    // The OR is zero only when all five words are zero, so one test covers them: blend 2 with the
    // rest 0 gives 2 and is refused.
    if (!begin_allowed(capacity, clip, material | blend | filter | pass | flags)) {
        gfx_writer::count_refusal(kWordInstancesRefused, capacity);
        gfx_writer::count_refusal(kWordRunsRefused);
        return 0;
    }
    // Tokens count upwards and restart at 1 when the sum leaves the positive range, which keeps 0
    // free to mean no open run.
    gfx_sprite_writer_next_token = gfx_writer::wrapping_add(gfx_sprite_writer_next_token, 1);
    if (gfx_sprite_writer_next_token <= 0) gfx_sprite_writer_next_token = 1;
    gfx_sprite_writer_token = gfx_sprite_writer_next_token;
    gfx_sprite_writer_start = header(kWordInstances);
    gfx_sprite_writer_capacity = capacity;
    gfx_sprite_writer_written = 0;
    gfx_sprite_writer_clip = clip;
    gfx_sprite_writer_material = material;
    gfx_sprite_writer_blend = blend;
    gfx_sprite_writer_filter = filter;
    gfx_sprite_writer_pass = pass;
    gfx_sprite_writer_flags = flags;
    return gfx_sprite_writer_token;
}

// A refused push returns 0 before it writes anything, so the run stays open with its earlier
// instances intact and the caller may push again, end or cancel.
int32_t gfx_sprite_writer_push(int32_t token, int32_t sprite, int32_t colour, int32_t reserved, float x, float y,
                               float w, float h, float source_x, float source_y, float source_w, float source_h,
                               float origin_x, float origin_y, float scale_x, float scale_y, float rotation) {
    int32_t written = gfx_sprite_writer_written;
    if (!open_token(token) || written < 0 || written >= gfx_sprite_writer_capacity) return 0;
    if (!instance_allowed(sprite, reserved, w, h, source_x, source_y, source_w, source_h, scale_x, scale_y)) return 0;
    // With start 100 and 3 written, this instance is record 103; both the word and the float
    // record use that index.
    int32_t j = gfx_sprite_writer_start + written;
    gfx_writer::store(gfx_cmd_i32, record_at(kInstanceWordRecords, j), {sprite, colour, reserved});
    gfx_writer::store(
        gfx_cmd_f32, record_at(kInstanceFloatRecords, j),
        {x, y, w, h, source_x, source_y, source_w, source_h, origin_x, origin_y, scale_x, scale_y, rotation});
    gfx_sprite_writer_written = written + 1;
    return 1;
}

int32_t gfx_sprite_writer_end(int32_t token, int32_t count) {
    if (!open_token(token) || count < 0 || count > gfx_sprite_writer_written) return 0;
    // An empty close appends neither a run nor an order entry, and the next begin starts at the
    // same instance.
    if (count == 0) {
        gfx_sprite_writer_token = 0;
        return 1;
    }
    // Begin found a free run and order slot but did not hold them, so both counts are read and
    // checked again here.
    int32_t r = header(kWordRuns);
    int32_t k = header(kWordOrderCount);
    if (r < 0 || r >= kMaxRuns || k < 0 || k >= kMaxOrder) return 0;  // the run stays open
    int32_t start = gfx_sprite_writer_start;
    gfx_writer::store(gfx_cmd_i32, record_at(kRunRecords, r),
                      {start, count, gfx_sprite_writer_clip, gfx_sprite_writer_material, gfx_sprite_writer_blend,
                       gfx_sprite_writer_filter, gfx_sprite_writer_pass, gfx_sprite_writer_flags});
    // Kind and run index share one word, so r must stay below kOrderKindScale for the two to be
    // told apart.
    guest::checked_set(gfx_cmd_i32, record_at(kOrderEntries, k), kKindRun * kOrderKindScale + r);
    // With start 100, five pushed and count 3, the word becomes 103 and the next run overwrites
    // records 103 and 104.
    header(kWordInstances) = start + count;  // instances pushed beyond count are dropped
    header(kWordRuns) = r + 1;
    header(kWordOrderCount) = k + 1;
    gfx_sprite_writer_token = 0;
    return 1;
}

int32_t gfx_sprite_writer_cancel(int32_t token) {
    if (!open_token(token)) return 0;
    gfx_sprite_writer_token = 0;  // pushed instances are dropped: word 4 stays
    return 1;
}
