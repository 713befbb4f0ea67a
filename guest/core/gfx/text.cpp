// Text spans: the bytes of a string key copied into gfx_cmd_u8 by the
// runtime, packed from byte 0 upwards, each followed by a zero byte.
#include "guest/core/gfx/command_buffers.h"
#include "guest/core/gfx/command_writer.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

using namespace gfx_cmd;
using gfx_writer::header;

namespace {

constexpr int32_t kMaxTextLength = 1024;
constexpr uint32_t kByteBufferKey = talvex::fnv1a("gfx_cmd_u8");

// The bytes of the key's text to copy: its length, cut to its max_length when
// that is smaller and to 1,024. A cut may fall inside a multi-byte character.
int32_t text_length(uint32_t key) {
    int32_t length = aot_length_query(key, AOT_LENGTH);
    if (length < 0) length = 0;
    int32_t max_length = aot_length_query(key, AOT_MAX_LENGTH);
    if (max_length > 0 && max_length < length) length = max_length;
    return length < kMaxTextLength ? length : kMaxTextLength;
}

}  // namespace

void gfx_emit_text(int32_t font, uint32_t text_key, float x, float y, float r, float g, float b, float a) {
    int32_t t = header(kWordTexts);
    if (t >= kMaxTexts) {
        gfx_writer::count_refusal(kWordTextsRefused);
        return;
    }
    int32_t length = text_length(text_key);
    int32_t offset = header(kWordTextBytes) < 0 ? 0 : header(kWordTextBytes);
    // 64-bit: an offset near the top of the int range must not wrap into room.
    bool fits = int64_t{offset} + length + 1 <= kMaxTextBytes;
    if (!fits || !gfx_push_order_entry(kKindText, t)) {
        gfx_writer::count_refusal(kWordTextsRefused);
        return;
    }
    guest_copy_literal(kByteBufferKey, offset, text_key, 0, length);
    guest::checked_set(gfx_cmd_u8, int64_t{offset} + length, uint8_t{0});
    gfx_writer::store(gfx_cmd_i32, record_at(kTextWordRecords, t), {font, offset, length});
    gfx_writer::store(gfx_cmd_f32, record_at(kTextFloatRecords, t), {x, y, r, g, b, a});
    header(kWordTextBytes) = offset + length + 1;
    header(kWordTexts) = t + 1;
}
