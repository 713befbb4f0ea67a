// The layout of the guest's draw-command buffers: header words, regions of
// the word and float buffers, record sizes and the limits acceptance
// enforces. The guest's writer and every reader of the buffers take their
// positions from here; it depends on nothing, so the guest includes it.
#pragma once

#include <cstdint>

namespace gfx_cmd {

inline constexpr int32_t kMagic = 0x47584631;
inline constexpr int32_t kVersion = 8;
inline constexpr int32_t kOldVersion = 7;

inline constexpr int64_t kWordCount = 67888;
inline constexpr int64_t kFloatCount = 146564;
inline constexpr int64_t kByteCount = 65536;

// Header words. The guest's refusal counters are written by the guest and
// read by nobody else; words 26 and 31 are reserved and stay 0.
enum Word : int32_t {
    kWordMagic = 0,
    kWordVersion = 1,
    kWordFlags = 2,
    kWordLines = 3,
    kWordInstances = 4,
    kWordLinesRefused = 5,
    kWordInstancesRefused = 6,
    kWordTexts = 7,
    kWordTextsRefused = 8,
    kWordTextBytes = 9,
    kWordLogicalWidth = 10,  // 10 to 21: written back by the host
    kWordDensityGeneration = 21,
    kWordOrderCount = 22,
    kWordOrderRefused = 23,
    kWordRects = 24,
    kWordRectsRefused = 25,
    kWordClips = 27,
    kWordClipsRefused = 28,
    kWordRuns = 29,
    kWordRunsRefused = 30,
    kHeaderWords = 32,
};

inline constexpr int32_t kFlagClear = 1;
inline constexpr int32_t kFlagComplete = 2;

// Regions of the word buffer.
inline constexpr int32_t kInstanceWords = 32;  // 3 words each
inline constexpr int32_t kTextWords = 12320;   // 3 words each
inline constexpr int32_t kRunWords = 18464;    // 8 words each
inline constexpr int32_t kOrderWords = 51232;  // 1 word each

// Regions of the float buffer.
inline constexpr int32_t kClearFloats = 0;
inline constexpr int32_t kLineFloats = 4;          // line n at 4 + 8n
inline constexpr int32_t kRectFloats = 79996;      // rect n at 79,996 - 8n
inline constexpr int32_t kInstanceFloats = 80004;  // 13 floats each
inline constexpr int32_t kTextFloats = 133252;     // 6 floats each
inline constexpr int32_t kClipFloats = 145540;     // 4 floats each

// Limits.
inline constexpr int32_t kMaxPrimitives = 10000;  // lines + rects
inline constexpr int32_t kMaxInstances = 4096;
inline constexpr int32_t kMaxRuns = 4096;
inline constexpr int32_t kMaxTexts = 2048;
inline constexpr int32_t kMaxTextBytes = 65536;
inline constexpr int32_t kMaxClips = 256;
inline constexpr int32_t kMaxOrder = 16656;
inline constexpr int32_t kMaxClipDepth = 256;

// Order entries: kind * 16,384 + index.
inline constexpr int32_t kOrderKindScale = 16384;
enum Kind : int32_t {
    kKindLine = 1,
    kKindRun = 2,
    kKindText = 3,
    kKindRect = 4,
    kKindClipPush = 5,
    kKindClipPop = 6,
};

// The records of a region: where record 0 starts in its buffer and the step
// to the next (rectangles are taken from the top of the pool downwards).
struct Records {
    int32_t first;
    int32_t step;
};

inline constexpr Records kLineRecords = {kLineFloats, 8};
inline constexpr Records kRectRecords = {kRectFloats, -8};
inline constexpr Records kClipRecords = {kClipFloats, 4};
inline constexpr Records kRunRecords = {kRunWords, 8};
inline constexpr Records kInstanceWordRecords = {kInstanceWords, 3};
inline constexpr Records kInstanceFloatRecords = {kInstanceFloats, 13};
inline constexpr Records kTextWordRecords = {kTextWords, 3};
inline constexpr Records kTextFloatRecords = {kTextFloats, 6};
inline constexpr Records kOrderEntries = {kOrderWords, 1};

// Where record n starts in its buffer.
constexpr int32_t record_at(Records records, int32_t n) {
    return records.first + records.step * n;
}

inline const float *line(const float *floats, int32_t n) {
    return floats + record_at(kLineRecords, n);
}
inline const float *rect(const float *floats, int32_t n) {
    return floats + record_at(kRectRecords, n);
}
inline const float *clip(const float *floats, int32_t c) {
    return floats + record_at(kClipRecords, c);
}
inline const int32_t *run(const int32_t *words, int32_t r) {
    return words + record_at(kRunRecords, r);
}
inline const int32_t *instance_words(const int32_t *words, int32_t j) {
    return words + record_at(kInstanceWordRecords, j);
}
inline const float *instance_floats(const float *floats, int32_t j) {
    return floats + record_at(kInstanceFloatRecords, j);
}
inline const int32_t *text_words(const int32_t *words, int32_t t) {
    return words + record_at(kTextWordRecords, t);
}
inline const float *text_floats(const float *floats, int32_t t) {
    return floats + record_at(kTextFloatRecords, t);
}

// The regions follow one another without gaps, and the last ends the buffer.
static_assert(record_at(kInstanceWordRecords, kMaxInstances) == kTextWords);
static_assert(record_at(kTextWordRecords, kMaxTexts) == kRunWords);
static_assert(record_at(kRunRecords, kMaxRuns) == kOrderWords);
static_assert(record_at(kOrderEntries, kMaxOrder) == kWordCount);
static_assert(record_at(kLineRecords, kMaxPrimitives) == kRectFloats + 8);
static_assert(record_at(kRectRecords, -1) == kInstanceFloats);
static_assert(record_at(kInstanceFloatRecords, kMaxInstances) == kTextFloats);
static_assert(record_at(kTextFloatRecords, kMaxTexts) == kClipFloats);
static_assert(record_at(kClipRecords, kMaxClips) == kFloatCount);

// The counts of a frame, as the header gives them.
struct Counts {
    int32_t lines, instances, texts, text_bytes, rects, order, clips, runs;
};
inline Counts counts_of(const int32_t *words) {
    return {words[kWordLines], words[kWordInstances],  words[kWordTexts], words[kWordTextBytes],
            words[kWordRects], words[kWordOrderCount], words[kWordClips], words[kWordRuns]};
}

}  // namespace gfx_cmd
