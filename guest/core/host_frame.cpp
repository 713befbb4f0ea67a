// The host-frame copy: lanes to runtime_host_frame through the key store,
// and the getters every other guest function reads.
#include "guest/core/host_frame.h"

#include "guest/core/checked_index.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace {

constexpr int32_t kPointerSlots = 8;
constexpr int32_t kKeyCount = 512;

// Lane positions in host_i32 and host_f32.
constexpr int32_t kPointerWords = 544;  // 4 words per slot: id, is_down, went_down, went_up
constexpr int32_t kPointerFloats = 0;   // 6 floats per slot
constexpr int32_t kKeyWords = 32;       // one word per scancode
constexpr int32_t kPointerCountWord = 7;

// The last word read is 544 + 4 * 8 - 1 = 575, in pointer slot 7.
static_assert(sizeof host_i32 / sizeof host_i32[0] >= kPointerWords + 4 * kPointerSlots);
// The last float read is 57, display.available_width's neighbour available_height; the pointer
// floats end at 47.
static_assert(sizeof host_f32 / sizeof host_f32[0] >= 58);
// The 512 key words fill lanes 32 to 543, right up to the first pointer word at 544.
static_assert(sizeof runtime_host_frame::keys / sizeof runtime_host_frame::keys[0] == kKeyCount);
static_assert(sizeof runtime_host_frame::pointers::id / sizeof runtime_host_frame::pointers::id[0] == kPointerSlots);

// Any nonzero lane becomes exactly 1, so a 2 or a -1 reads the same as a 1.
int32_t flag(int32_t lane) {
    return lane != 0 ? 1 : 0;
}

// Writes the fields of one record through the key store, each under the
// record's key continued over "." and the field's dotted name.
class RecordWriter {
public:
    explicit RecordWriter(uint32_t record_key) : record_key_(record_key) {}
    // FNV-1a works byte by byte, so continuing the record's hash over "." and "time_ms" gives the
    // same key as hashing the whole dotted name at once, with no string to build.
    uint32_t key(const char *field) const {
        return talvex::fnv1a_continue(talvex::fnv1a_continue(record_key_, "."), field);
    }
    void i32(const char *field, int32_t value) const { aot_i32_set(key(field), value); }
    void f32(const char *field, float value) const { aot_f32_set(key(field), value); }

private:
    uint32_t record_key_;
};

// Header fields come from scattered lanes, so the numbers here are the layout agreed with whoever
// fills host_i32; changing one moves a field without any compile error.
void sync_header(const RecordWriter &record) {
    record.i32("time_ms", host_i32[0]);
    record.i32("time_us", host_i32[19]);
    record.i32("tick_index", host_i32[10]);
    record.i32("version", host_i32[14]);
    record.i32("flags", host_i32[15]);
    record.i32("tick_hz", host_i32[16]);
    record.i32("window_focused", flag(host_i32[17]));
    record.i32("window_minimized", flag(host_i32[18]));
    record.i32("quit_requested", flag(host_i32[9]));
    // Set from the lane, read back, then clamped to the eight slots.
    record.i32("pointer_count", host_i32[kPointerCountWord]);
    // The two tests use the one value read back: 11 is stored and then replaced by 8, -2 by 0.
    // Callers loop over slots below this count, so it must not pass the eight that are copied.
    int32_t count = aot_i32_get(record.key("pointer_count"));
    if (count < 0) record.i32("pointer_count", 0);
    if (count > kPointerSlots) record.i32("pointer_count", kPointerSlots);
    record.i32("dropped_pointer_count", host_i32[8]);
}

// The dotted names make these keys continue through "display." under the same record key. Only
// resized is reduced to 0 or 1; sizes, scales and generations are stored as they come.
void sync_display(const RecordWriter &record) {
    record.i32("display.resized", flag(host_i32[11]));
    record.i32("display.screen_width_px", host_i32[12]);
    record.i32("display.screen_height_px", host_i32[13]);
    record.i32("display.native_width_px", host_i32[22]);
    record.i32("display.native_height_px", host_i32[23]);
    record.i32("display.drawable_width_px", host_i32[24]);
    record.i32("display.drawable_height_px", host_i32[25]);
    record.f32("display.logical_width", host_f32[50]);
    record.f32("display.logical_height", host_f32[51]);
    record.f32("display.safe_x", host_f32[52]);
    record.f32("display.safe_y", host_f32[53]);
    record.f32("display.safe_width", host_f32[54]);
    record.f32("display.safe_height", host_f32[55]);
    record.f32("display.available_width", host_f32[56]);
    record.f32("display.available_height", host_f32[57]);
    record.f32("display.content_scale", host_f32[48]);
    record.f32("display.raster_scale", host_f32[49]);
    record.i32("display.generation", host_i32[30]);
    record.i32("display.density_generation", host_i32[31]);
}

// The ten fields of a pointer slot in the order they are copied: an i32 from
// the slot's words (0 or 1 when `as_flag`) or an f32 from its floats.
struct PointerField {
    // This is the hash of the bare field name, not continued from the record's key, because the
    // array setters take the record key and the field key separately.
    uint32_t field_key;
    bool is_float;
    // An offset within the slot, into its 4 words or its 6 floats depending on is_float; that is
    // why both x_logical and id have lane 0.
    int32_t lane;
    // Read only for integer fields; the float branch ignores it.
    bool as_flag;
};

constexpr PointerField kPointerFields[] = {
    {talvex::fnv1a("id"), false, 0, false},          {talvex::fnv1a("is_down"), false, 1, true},
    {talvex::fnv1a("went_down"), false, 2, true},    {talvex::fnv1a("went_up"), false, 3, true},
    {talvex::fnv1a("x_logical"), true, 0, false},    {talvex::fnv1a("y_logical"), true, 1, false},
    {talvex::fnv1a("dx_logical"), true, 2, false},   {talvex::fnv1a("dy_logical"), true, 3, false},
    {talvex::fnv1a("x_normalized"), true, 4, false}, {talvex::fnv1a("y_normalized"), true, 5, false},
};

// All eight slots, whatever the pointer count says, into the pointer
// record's columns by field key.
void sync_pointers(uint32_t pointers_key) {
    for (int32_t p = 0; p < kPointerSlots; ++p) {
        // Slot 2 starts at word 544 + 8 = 552 and at float 12.
        const int32_t *words = host_i32 + kPointerWords + 4 * p;
        const float *floats = host_f32 + kPointerFloats + 6 * p;
        for (const PointerField &f : kPointerFields) {
            if (f.is_float) {
                aot_f32_array_set(pointers_key, f.field_key, p, floats[f.lane]);
            } else {
                // The id must keep its full value, while the three state words are reduced to 0 or
                // 1.
                aot_int_array_set(pointers_key, f.field_key, p, f.as_flag ? flag(words[f.lane]) : words[f.lane]);
            }
        }
    }
}

// Keys form a plain array with no named columns, so the field key is 0. Words are copied raw,
// scancode 40 from lane 72, and become 0 or 1 only in host_frame_key_down.
void sync_keys(uint32_t keys_key) {
    for (int32_t k = 0; k < kKeyCount; ++k) aot_int_array_set(keys_key, 0, k, host_i32[kKeyWords + k]);
}

// The size getter, the design scale and the canvas mappings all take the width from here, so they
// agree on one display size within a frame.
float display_width(void) {
    return runtime_host_frame::display::logical_width;
}

float display_height(void) {
    return runtime_host_frame::display::logical_height;
}

}  // namespace

// The getters below read the copied record, not the lanes, so they keep returning the previous
// frame's values until this has run.
void host_frame_read(void) {
    host_frame_sync(talvex::fnv1a("runtime_host_frame"));
}

// The nested pointers and keys records get their own keys, continued from record_key, so a
// different record_key redirects every write of the copy.
void host_frame_sync(uint32_t record_key) {
    RecordWriter record(record_key);
    sync_header(record);
    sync_display(record);
    sync_pointers(record.key("pointers"));
    sync_keys(record.key("keys"));
}

float host_frame_display_width(void) {
    return display_width();
}

float host_frame_display_height(void) {
    return display_height();
}

float host_frame_raster_scale(void) {
    return runtime_host_frame::display::raster_scale;
}

float host_frame_design_scale(void) {
    return ui_design_scale(display_width(), display_height());
}

int32_t host_frame_pointer_count(void) {
    return runtime_host_frame::pointer_count;
}

float host_frame_pointer_x(int32_t slot) {
    return guest::checked_get(runtime_host_frame::pointers::x_logical, slot);
}

float host_frame_pointer_y(int32_t slot) {
    return guest::checked_get(runtime_host_frame::pointers::y_logical, slot);
}

int32_t host_frame_pointer_down(int32_t slot) {
    return guest::checked_get(runtime_host_frame::pointers::is_down, slot);
}

// This reads went_down, a word separate from is_down, so a press can be reported even when the
// pointer is no longer down.
int32_t host_frame_pointer_pressed(int32_t slot) {
    return guest::checked_get(runtime_host_frame::pointers::went_down, slot);
}

int32_t host_frame_pointer_released(int32_t slot) {
    return guest::checked_get(runtime_host_frame::pointers::went_up, slot);
}

// The stored key word is raw, so it is reduced to 0 or 1 here; the checked read covers codes
// outside the array.
int32_t host_frame_key_down(int32_t code) {
    return flag(guest::checked_get(runtime_host_frame::keys, code));
}

float host_frame_pointer_design_x(float x) {
    return ui_logical_to_canvas_x(x, display_width(), display_height());
}

float host_frame_pointer_design_y(float y) {
    return ui_logical_to_canvas_y(y, display_width(), display_height());
}

// The test uses the same display size as the design mappings above, so a point and its canvas
// position are judged against one layout.
int32_t host_frame_point_in_canvas(float x, float y) {
    return ui_point_in_canvas(x, y, display_width(), display_height());
}
