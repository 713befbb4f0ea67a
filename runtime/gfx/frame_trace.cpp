/*
 * Reduces one frame of draw commands to a 32-bit hash, so that two frames can be compared by a
 * single number. The buffers are validated first, and a rejected frame gives 0 before anything is
 * hashed. A Trace then carries the running hash through the optional clear, the draw entries in
 * order and the optional completion mark. Each entry number is split into a kind and an index,
 * which select the record to feed in. The result depends on sequence, so swapping two different
 * records normally changes it.
 */
#include "runtime/gfx/frame_trace.h"

#include <cstring>

#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"

using namespace gfx_cmd;

namespace {

constexpr uint32_t kStart = 0xCCF7ED9Du;
constexpr uint32_t kMarkFactor = 0x502C3F11u;
constexpr uint32_t kPrime = 16777619u;

// Record markers.
enum : uint32_t {
    kMarkClear = 1,
    kMarkLine = 2,
    kMarkInstance = 3,
    kMarkTextWithoutBytes = 4,
    kMarkText = 5,
    kMarkComplete = 6,
    kMarkRect = 7,
    kMarkClipPush = 8,
    kMarkClipPop = 9,
    kMarkRun = 10,
};

struct Trace {
    uint32_t h = kStart;

    // A mark is mixed in with its own factor, which keeps record boundaries apart from plain data
    // bytes.
    void mark(uint32_t t) { h = (h ^ t) * kMarkFactor; }
    void byte(uint8_t b) { h = (h ^ b) * kPrime; }
    void word(uint32_t w) {
        // The lowest byte goes first whatever the host's byte order: 0x01020304 is hashed as 04,
        // 03, 02, 01.
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(w >> shift));
    }
    void words(const int32_t *w, int n) {
        for (int i = 0; i < n; ++i) word(static_cast<uint32_t>(w[i]));
    }
    void floats(const float *f, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t bits;
            // The bit pattern is hashed, not the numeric value, so 0.0 and -0.0 give different
            // traces.
            memcpy(&bits, &f[i], sizeof bits);
            word(bits);
        }
    }
};

void trace_run(Trace &t, const int32_t *words, const float *floats, int32_t r) {
    const int32_t *record = run(words, r);
    t.mark(kMarkRun);
    t.words(record, 8);
    // The first two words of a run are its first instance and its instance count: 5 and 3 cover
    // instances 5, 6 and 7.
    for (int32_t j = record[0]; j < record[0] + record[1]; ++j) {
        t.mark(kMarkInstance);
        t.words(instance_words(words, j), 3);
        t.floats(instance_floats(floats, j), 13);
    }
}

void trace_text(Trace &t, const int32_t *words, const float *floats, const uint8_t *bytes, int32_t index,
                int32_t text_bytes) {
    const int32_t *w = text_words(words, index);
    int32_t offset = w[1], length = w[2];
    t.mark(offset >= 0 ? kMarkText : kMarkTextWithoutBytes);
    t.words(w, 3);
    t.floats(text_floats(floats, index), 6);
    // The record is already hashed here; only the text bytes are left out. Comparing length with
    // text_bytes - offset avoids the overflow that offset + length could have.
    if (bytes == nullptr || length <= 0 || offset < 0 || offset >= text_bytes || length >= text_bytes - offset) return;
    for (int32_t i = 0; i < length; ++i) t.byte(bytes[offset + i]);
}

void trace_entry(Trace &t, const int32_t *words, const float *floats, const uint8_t *bytes, const Counts &c,
                 int32_t entry) {
    // Division truncates towards zero, so a negative entry could give a negative index that passes
    // the upper-bound checks below.
    if (entry < 0) return;
    int32_t kind = entry / kOrderKindScale, index = entry % kOrderKindScale;
    switch (kind) {
        case kKindLine:
            if (index >= c.lines) return;
            t.mark(kMarkLine);
            t.floats(line(floats, index), 8);
            break;
        case kKindRun:
            if (index < c.runs) trace_run(t, words, floats, index);
            break;
        case kKindText:
            if (index < c.texts) trace_text(t, words, floats, bytes, index, c.text_bytes);
            break;
        case kKindRect:
            if (index >= c.rects) return;
            t.mark(kMarkRect);
            t.floats(rect(floats, index), 8);
            break;
        case kKindClipPush:
            if (index >= c.clips) return;
            t.mark(kMarkClipPush);
            t.floats(clip(floats, index), 4);
            break;
        case kKindClipPop:
            // A clip pop has no record of its own, so index 0 is its only accepted form.
            if (index == 0) t.mark(kMarkClipPop);
            break;
        default:
            break;
    }
}

}  // namespace

uint32_t gfx_frame_trace(const int32_t *words, const float *floats, const uint8_t *bytes) {
    if (gfx_validate_commands(words, floats) != GFX_ACCEPTED) return 0;
    Trace t;
    int32_t flags = words[kWordFlags];
    if (flags & kFlagClear) {
        t.mark(kMarkClear);
        t.floats(floats + kClearFloats, 4);
    }
    Counts c = counts_of(words);
    if (c.order > 0) {
        for (int32_t k = 0; k < c.order; ++k) trace_entry(t, words, floats, bytes, c, words[kOrderWords + k]);
    } else {
        // Without an order list the kinds follow a fixed sequence: lines, rects, runs, texts.
        // Building the same entry numbers means an explicit list with this sequence gives the same
        // trace.
        for (int32_t n = 0; n < c.lines; ++n) trace_entry(t, words, floats, bytes, c, kKindLine * kOrderKindScale + n);
        for (int32_t n = 0; n < c.rects; ++n) trace_entry(t, words, floats, bytes, c, kKindRect * kOrderKindScale + n);
        for (int32_t r = 0; r < c.runs; ++r) trace_entry(t, words, floats, bytes, c, kKindRun * kOrderKindScale + r);
        for (int32_t i = 0; i < c.texts; ++i) trace_entry(t, words, floats, bytes, c, kKindText * kOrderKindScale + i);
    }
    if (flags & kFlagComplete) t.mark(kMarkComplete);
    return t.h;
}
