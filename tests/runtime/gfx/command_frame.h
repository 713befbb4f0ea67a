// A frame of draw commands built field by field, for validation, trace and
// renderer tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "runtime/gfx/command_layout.h"

namespace talvex::test {

// Holds a frame as the word, float and byte buffers that the gfx code reads. Each add function
// raises a count word, writes its record at the slot the old count names and returns that index
// for use in runs and order entries. Nothing is checked here, so a test can break a field through
// the raw accessors or raise a count without its data.
struct CommandFrame {
    std::vector<int32_t> words = std::vector<int32_t>(gfx_cmd::kWordCount, 0);
    std::vector<float> floats = std::vector<float>(gfx_cmd::kFloatCount, 0.0f);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(gfx_cmd::kByteCount, 0);

    // The magic, version and complete flag are enough for an empty frame to be accepted.
    CommandFrame() {
        words[gfx_cmd::kWordMagic] = gfx_cmd::kMagic;
        words[gfx_cmd::kWordVersion] = gfx_cmd::kVersion;
        words[gfx_cmd::kWordFlags] = gfx_cmd::kFlagComplete;
    }
    // Returns a reference, so callers can assign or increment in place.
    int32_t &word(int32_t index) { return words[static_cast<size_t>(index)]; }

    void clear_colour(float r, float g, float b, float a) {
        // Added with |= so that the complete flag survives.
        word(gfx_cmd::kWordFlags) |= gfx_cmd::kFlagClear;
        float *f = floats.data() + gfx_cmd::kClearFloats;
        f[0] = r, f[1] = g, f[2] = b, f[3] = a;
    }
    int32_t add_line(std::initializer_list<float> values) {
        int32_t n = word(gfx_cmd::kWordLines)++;
        // Values left out stay zero; more than 8 would run into the next line's slot.
        std::copy(values.begin(), values.end(), floats.begin() + gfx_cmd::kLineFloats + 8 * n);
        return n;
    }
    int32_t add_rect(std::initializer_list<float> values) {
        int32_t n = word(gfx_cmd::kWordRects)++;
        // Rects are stored downwards, rect 1 lying 8 floats below rect 0, while lines grow
        // upwards.
        std::copy(values.begin(), values.end(), floats.begin() + gfx_cmd::kRectFloats - 8 * n);
        return n;
    }
    int32_t add_clip(std::initializer_list<float> values) {
        int32_t c = word(gfx_cmd::kWordClips)++;
        std::copy(values.begin(), values.end(), floats.begin() + gfx_cmd::kClipFloats + 4 * c);
        return c;
    }
    // An instance of `handle` at (x, y), w x h, whole sprite, scale 1.
    int32_t add_instance(int32_t handle, float x, float y, float w, float h, int32_t colour = -1) {
        int32_t j = word(gfx_cmd::kWordInstances)++;
        int32_t *iw = words.data() + gfx_cmd::kInstanceWords + 3 * j;
        // The default colour -1 has all bits set, which is opaque white.
        iw[0] = handle, iw[1] = colour, iw[2] = 0;
        float *f = floats.data() + gfx_cmd::kInstanceFloats + 13 * j;
        // Position and size, a source of four zeros for the whole sprite, origin, scale, then
        // rotation in degrees.
        const float values[13] = {x, y, w, h, 0, 0, 0, 0, 0, 0, 1, 1, 0};
        memcpy(f, values, sizeof values);
        return j;
    }
    float *instance(int32_t j) { return floats.data() + gfx_cmd::kInstanceFloats + 13 * j; }
    int32_t add_run(int32_t first, int32_t count, int32_t clip = -1) {
        int32_t r = word(gfx_cmd::kWordRuns)++;
        int32_t *w = words.data() + gfx_cmd::kRunWords + 8 * r;
        // Clip -1 means no clip. The other five words of the run stay zero.
        w[0] = first, w[1] = count, w[2] = clip;
        return r;
    }
    int32_t *run(int32_t r) { return words.data() + gfx_cmd::kRunWords + 8 * r; }
    // A text span; its bytes are appended with a zero after them.
    int32_t add_text(int32_t font, const char *text, float x, float y, std::initializer_list<float> colour) {
        int32_t t = word(gfx_cmd::kWordTexts)++;
        int32_t offset = word(gfx_cmd::kWordTextBytes);
        int32_t length = static_cast<int32_t>(strlen(text));
        memcpy(bytes.data() + offset, text, static_cast<size_t>(length));
        // The zero is counted in the total but not in the span's length: "abc" at offset 0 has
        // length 3 and the next text starts at 4.
        word(gfx_cmd::kWordTextBytes) += length + 1;
        int32_t *w = words.data() + gfx_cmd::kTextWords + 3 * t;
        w[0] = font, w[1] = offset, w[2] = length;
        float *f = floats.data() + gfx_cmd::kTextFloats + 6 * t;
        f[0] = x, f[1] = y;
        std::copy(colour.begin(), colour.end(), f + 2);
        return t;
    }
    int32_t *text(int32_t t) { return words.data() + gfx_cmd::kTextWords + 3 * t; }
    void order(int32_t kind, int32_t index) {
        // Entries keep the order of the calls, each packing kind and index into one word.
        int32_t k = word(gfx_cmd::kWordOrderCount)++;
        word(gfx_cmd::kOrderWords + k) = kind * gfx_cmd::kOrderKindScale + index;
    }
};

}  // namespace talvex::test
