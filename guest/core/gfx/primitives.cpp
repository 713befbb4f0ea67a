// The clear colour, and lines and filled rectangles in the shared primitive
// pool: lines take records from its bottom, rectangles from its top, and
// together they never pass 10,000.
#include "guest/core/gfx/command_buffers.h"
#include "guest/core/gfx/command_writer.h"

using namespace gfx_cmd;
using gfx_writer::header;

namespace {

struct Primitive {
    Kind kind;
    Word count;    // records of this kind
    Word refused;  // refusals of this kind
    Word others;   // records of the other kind
    Records records;
};

constexpr Primitive kLine = {kKindLine, kWordLines, kWordLinesRefused, kWordRects, kLineRecords};
constexpr Primitive kRect = {kKindRect, kWordRects, kWordRectsRefused, kWordLines, kRectRecords};

// Appends the next record of one kind: room in the pool, then its order
// entry, then its floats. Every refusal counts once.
bool append_primitive(const Primitive &p, std::initializer_list<float> floats) {
    int32_t n = header(p.count);
    int32_t others = header(p.others);
    bool room = n >= 0 && others >= 0 && others <= kMaxPrimitives && n < kMaxPrimitives - others;
    if (!room || !gfx_push_order_entry(p.kind, n)) {
        gfx_writer::count_refusal(p.refused);
        return false;
    }
    gfx_writer::store(gfx_cmd_f32, record_at(p.records, n), floats);
    header(p.count) = n + 1;
    return true;
}

}  // namespace

void gfx_set_clear_colour(float r, float g, float b, float a) {
    int32_t &flags = header(kWordFlags);
    if (flags == kFlagComplete) {
        flags = kFlagComplete | kFlagClear;
    } else if (flags == 0) {
        flags = kFlagClear;
    }
    gfx_writer::store(gfx_cmd_f32, kClearFloats, {r, g, b, a});
}

void gfx_emit_line(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    append_primitive(kLine, {x1, y1, x2, y2, r, g, b, a});
}

void gfx_fill_rect(float x, float y, float w, float h, float r, float g, float b, float a) {
    append_primitive(kRect, {x, y, w, h, r, g, b, a});
}
