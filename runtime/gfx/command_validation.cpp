/*
 * Decides whether a frame's word and float buffers can be drawn, and names a failure for the log.
 * The checks run in a fixed order because later ones lean on earlier ones: the header is checked
 * before the counts are used, and the counts are bounded before they drive the loops over runs,
 * instances and texts and limit the order entries. The first failure ends the pass, and its code
 * indexes both name tables.
 */
#include "runtime/gfx/command_validation.h"

#include <cmath>
#include <initializer_list>

#include "runtime/gfx/command_layout.h"

using namespace gfx_cmd;

namespace {

int32_t check_header(const int32_t *words, const float *floats) {
    if (words == nullptr) return GFX_MISSING_I32_BUFFER;
    if (floats == nullptr) return GFX_MISSING_F32_BUFFER;
    if (words[kWordMagic] != kMagic) return GFX_INVALID_MAGIC;
    if (words[kWordVersion] != kVersion && words[kWordVersion] != kOldVersion) return GFX_UNSUPPORTED_VERSION;
    return GFX_ACCEPTED;
}

int32_t check_counts(const Counts &c) {
    for (int32_t count : {c.lines, c.instances, c.texts, c.text_bytes, c.rects, c.order, c.clips, c.runs}) {
        if (count < 0) return GFX_NEGATIVE_COUNT;
    }
    // Lines and rectangles fill one pool from opposite ends, so their sum is limited: 9,000 lines
    // leave room for 1,000 rectangles. Subtracting from the limit, once lines is known to be
    // within it, cannot overflow.
    bool excessive = c.lines > kMaxPrimitives || c.rects > kMaxPrimitives - c.lines || c.instances > kMaxInstances ||
                     c.texts > kMaxTexts || c.text_bytes > kMaxTextBytes || c.clips > kMaxClips || c.runs > kMaxRuns ||
                     c.order > kMaxOrder;
    return excessive ? GFX_EXCESSIVE_COUNT : GFX_ACCEPTED;
}

// The instances of a run must lie inside the instance count: with 10 instances, first 8 and count
// 3 fail because 3 > 10 - 8. The sum first + count is avoided since it could overflow.
bool run_is_valid(const int32_t *r, const Counts &c) {
    int32_t first = r[0], count = r[1], clip = r[2];
    if (first < 0 || count < 1 || first > c.instances || count > c.instances - first) return false;
    if (clip != -1 && (clip < 0 || clip >= c.clips)) return false;
    return r[3] == 0 && r[4] == 0 && r[5] == 0 && r[6] == 0 && r[7] == 0;
}

bool instance_is_valid(const int32_t *w, const float *f) {
    if (w[0] == 0 || w[2] != 0) return false;
    // Finiteness comes first because later tests let NaN through: NaN < 0 is false and NaN != 0 is
    // true.
    for (int i = 0; i < 13; ++i) {
        if (!std::isfinite(f[i])) return false;
    }
    if (!(f[2] > 0) || !(f[3] > 0)) return false;
    if (f[4] < 0 || f[5] < 0 || f[6] < 0 || f[7] < 0) return false;
    // Both values are zero or both are positive; 0 with 16 is refused.
    if ((f[6] == 0) != (f[7] == 0)) return false;
    return f[10] != 0 && f[11] != 0;
}

// A span must leave at least one byte after it: with 100 text bytes, offset 90 allows length 9 but
// not 10. A negative offset needs length 0, and INT32_MIN is refused, the one value whose negation
// does not fit in int32_t.
bool text_is_valid(const int32_t *w, int32_t text_bytes) {
    int32_t offset = w[1], length = w[2];
    if (offset >= 0) return length >= 0 && offset < text_bytes && length < text_bytes - offset;
    return offset != INT32_MIN && length == 0;
}

// Walks the entries while tracking the clip depth, so that no pop comes before its push and the
// frame ends at depth 0. Entry 81,923 is 5 * 16,384 + 3, a push of clip 3.
int32_t check_order(const int32_t *words, const Counts &c) {
    int32_t depth = 0;
    for (int32_t k = 0; k < c.order; ++k) {
        int32_t entry = words[kOrderWords + k];
        // With negative entries gone, index cannot be negative, so the cases below test just its
        // upper end.
        if (entry < 0) return GFX_INVALID_ORDER_REFERENCE;
        int32_t kind = entry / kOrderKindScale, index = entry % kOrderKindScale;
        switch (kind) {
            case kKindLine:
                if (index >= c.lines) return GFX_INVALID_ORDER_REFERENCE;
                break;
            case kKindRun:
                if (index >= c.runs) return GFX_INVALID_ORDER_REFERENCE;
                break;
            case kKindText:
                if (index >= c.texts) return GFX_INVALID_ORDER_REFERENCE;
                break;
            case kKindRect:
                if (index >= c.rects) return GFX_INVALID_ORDER_REFERENCE;
                break;
            case kKindClipPush:
                if (index >= c.clips || depth + 1 > kMaxClipDepth) return GFX_INVALID_ORDER_REFERENCE;
                depth += 1;
                break;
            case kKindClipPop:
                if (index != 0) return GFX_INVALID_ORDER_REFERENCE;
                if (depth == 0) return GFX_INVALID_CLIP_STACK;
                depth -= 1;
                break;
            default:
                return GFX_INVALID_ORDER_REFERENCE;
        }
    }
    return depth == 0 ? GFX_ACCEPTED : GFX_INVALID_CLIP_STACK;
}

}  // namespace

int32_t gfx_validate_commands(const int32_t *words, const float *floats) {
    int32_t result = check_header(words, floats);
    if (result != GFX_ACCEPTED) return result;
    Counts c = counts_of(words);
    result = check_counts(c);
    if (result != GFX_ACCEPTED) return result;
    for (int32_t r = 0; r < c.runs; ++r) {
        if (!run_is_valid(run(words, r), c)) return GFX_INVALID_SPRITE_RUN;
    }
    for (int32_t j = 0; j < c.instances; ++j) {
        if (!instance_is_valid(instance_words(words, j), instance_floats(floats, j))) {
            return GFX_INVALID_SPRITE_INSTANCE;
        }
    }
    for (int32_t t = 0; t < c.texts; ++t) {
        if (!text_is_valid(text_words(words, t), c.text_bytes)) return GFX_INVALID_TEXT_SPAN;
    }
    return c.order > 0 ? check_order(words, c) : GFX_ACCEPTED;
}

const char *gfx_validation_failure_word(int32_t code) {
    static const char *const kWords[] = {
        "none",
        "missing_i32_buffer",
        "missing_f32_buffer",
        "invalid_magic",
        "unsupported_version",
        "negative_count",
        "excessive_count",
        "invalid_text_span",
        "invalid_order_reference",
        "invalid_clip_stack",
        "invalid_sprite_run",
        "invalid_sprite_instance",
    };
    // Both tables follow the order of the GFX codes, so a new code needs an entry in each and a
    // higher bound here and in the stage lookup.
    return code >= 0 && code <= 11 ? kWords[code] : "unknown";
}

const char *gfx_validation_stage_word(int32_t code) {
    static const char *const kStages[] = {
        "none",           "command_header", "command_header",  "command_header", "command_header", "command_counts",
        "command_counts", "text_span",      "order_reference", "clip_stack",     "sprite_run",     "sprite_instance",
    };
    return code >= 0 && code <= 11 ? kStages[code] : "unknown";
}
