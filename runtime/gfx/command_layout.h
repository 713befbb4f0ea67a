// The layout of the guest's draw-command buffers: header words, regions of
// the word and float buffers, record sizes and the limits acceptance
// enforces. Every reader of the buffers takes its positions from here.
#pragma once

#include <cstdint>

namespace gfx_cmd {

inline constexpr int32_t kMagic = 0x47584631;
inline constexpr int32_t kVersion = 8;
inline constexpr int32_t kOldVersion = 7;

inline constexpr int64_t kWordCount = 67888;
inline constexpr int64_t kFloatCount = 146564;
inline constexpr int64_t kByteCount = 65536;

// Header words.
enum Word : int32_t {
    kWordMagic = 0,
    kWordVersion = 1,
    kWordFlags = 2,
    kWordLines = 3,
    kWordInstances = 4,
    kWordTexts = 7,
    kWordTextBytes = 9,
    kWordLogicalWidth = 10,  // 10 to 21: written back by the host
    kWordOrderCount = 22,
    kWordRects = 24,
    kWordClips = 27,
    kWordRuns = 29,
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

inline const float *line(const float *floats, int32_t n) {
    return floats + kLineFloats + 8 * n;
}
inline const float *rect(const float *floats, int32_t n) {
    return floats + kRectFloats - 8 * n;
}
inline const float *clip(const float *floats, int32_t c) {
    return floats + kClipFloats + 4 * c;
}
inline const int32_t *run(const int32_t *words, int32_t r) {
    return words + kRunWords + 8 * r;
}
inline const int32_t *instance_words(const int32_t *words, int32_t j) {
    return words + kInstanceWords + 3 * j;
}
inline const float *instance_floats(const float *floats, int32_t j) {
    return floats + kInstanceFloats + 13 * j;
}
inline const int32_t *text_words(const int32_t *words, int32_t t) {
    return words + kTextWords + 3 * t;
}
inline const float *text_floats(const float *floats, int32_t t) {
    return floats + kTextFloats + 6 * t;
}

// The counts of a frame, as the header gives them.
struct Counts {
    int32_t lines, instances, texts, text_bytes, rects, order, clips, runs;
};
inline Counts counts_of(const int32_t *words) {
    return {words[kWordLines], words[kWordInstances],  words[kWordTexts], words[kWordTextBytes],
            words[kWordRects], words[kWordOrderCount], words[kWordClips], words[kWordRuns]};
}

}  // namespace gfx_cmd
