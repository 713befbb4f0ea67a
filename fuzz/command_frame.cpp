// Fuzzes draw-command acceptance and the frame trace.
//
// The input fills a frame's buffers: the first bytes pick small counts (so
// most frames reach the record checks), the rest is spread over the sprite
// runs, instances, text spans, order list and text bytes. Properties:
//   - validation never reads outside the buffers (ASan) and gives 0 to 11;
//   - a rejected frame traces to 0, and the trace of a frame does not
//     change when the header words the host writes back (10 to 21) change;
//   - in an accepted frame every order entry and sprite run is in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/frame_trace.h"

using namespace gfx_cmd;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Reader {
    const uint8_t *data;
    size_t size, at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | byte();
        return static_cast<int32_t>(w);
    }
    float number() {
        int32_t w = word();
        float f;
        memcpy(&f, &w, sizeof f);
        return f;
    }
};

void fill(Reader &in, std::vector<int32_t> &words, std::vector<float> &floats, std::vector<uint8_t> &bytes) {
    words[kWordMagic] = in.byte() & 1 ? in.word() : kMagic;
    words[kWordVersion] = in.byte() & 1 ? 7 : 8;
    words[kWordFlags] = in.byte();
    for (int32_t w : {kWordLines, kWordInstances, kWordTexts, kWordRects, kWordClips, kWordRuns, kWordOrderCount}) {
        words[w] = static_cast<int8_t>(in.byte());  // -128 to 127
    }
    words[kWordTextBytes] = in.byte() * 4;
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 8; ++k) words[kRunWords + 8 * i + k] = static_cast<int8_t>(in.byte());
    }
    for (int i = 0; i < 40; ++i) {
        words[kInstanceWords + 3 * i] = static_cast<int8_t>(in.byte());
        for (int k = 0; k < 13; ++k) floats[kInstanceFloats + 13 * i + k] = in.byte() & 1 ? in.number() : 1.0f;
    }
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 3; ++k) words[kTextWords + 3 * i + k] = in.word() % 600;
    }
    for (int i = 0; i < 127; ++i) words[kOrderWords + i] = in.byte() % 8 * kOrderKindScale + in.byte() % 48 - 2;
    for (int i = 0; i < 1024; ++i) bytes[i] = in.byte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<int32_t> words(kWordCount, 0);
    std::vector<float> floats(kFloatCount, 0.0f);
    std::vector<uint8_t> bytes(kByteCount, 0);
    Reader in{data, size};
    fill(in, words, floats, bytes);

    int32_t code = gfx_validate_commands(words.data(), floats.data());
    check(code >= 0 && code <= 11);
    uint32_t trace = gfx_frame_trace(words.data(), floats.data(), bytes.data());
    if (code != GFX_ACCEPTED) {
        check(trace == 0);
        return 0;
    }
    for (int w = kWordLogicalWidth; w <= 21; ++w) words[w] = 12345;
    check(gfx_frame_trace(words.data(), floats.data(), bytes.data()) == trace);

    Counts c = counts_of(words.data());
    for (int32_t k = 0; k < c.order; ++k) {
        int32_t entry = words[kOrderWords + k];
        check(entry >= 0 && entry / kOrderKindScale >= 1 && entry / kOrderKindScale <= 6);
    }
    for (int32_t r = 0; r < c.runs; ++r) {
        const int32_t *record = run(words.data(), r);
        check(record[0] >= 0 && record[0] + record[1] <= c.instances);
    }
    return 0;
}
