// The observed lane lists of this program's host frame, built by loops at
// compile time: each lane's slot is its position, its index the host word it
// drives, its path the host-frame field's name.
//
// host_i32: 20 frame and display words, keys[0..511] at words 32..543 and
// eight pointers of four words (id, is_down, went_down, went_up) at 544..575.
// host_f32: eight pointers of six floats at 0..47, then ten display floats.
#include <array>
#include <cstddef>

#include "runtime/replay/replay_identity.h"

namespace {

constexpr size_t kKeyLanes = 512;
constexpr size_t kPointers = 8;
constexpr uint32_t kFirstKeyWord = 32;
constexpr uint32_t kFirstPointerWord = 544;

// A lane's path, built in place; the longest is "pointers[7].x_normalized".
struct LaneName {
    char text[32];
};

struct NamedWord {
    uint32_t index;
    const char *path;
    const char *family;
};

constexpr NamedWord kFrameWords[] = {
    {0, "time_ms", "i32"},
    {7, "pointer_count", "i32"},
    {8, "dropped_pointer_count", "i32"},
    {9, "quit_requested", "i32"},
    {10, "tick_index", "i32"},
    {11, "resized", "display"},
    {12, "screen_width_px", "display"},
    {13, "screen_height_px", "display"},
    {14, "version", "i32"},
    {15, "flags", "i32"},
    {16, "tick_hz", "i32"},
    {17, "window_focused", "i32"},
    {18, "window_minimized", "i32"},
    {19, "time_us", "i32"},
    {22, "native_width_px", "display"},
    {23, "native_height_px", "display"},
    {24, "drawable_width_px", "display"},
    {25, "drawable_height_px", "display"},
    {30, "display.generation", "display"},
    {31, "display.density_generation", "display"},
};
constexpr size_t kFrameLanes = sizeof kFrameWords / sizeof kFrameWords[0];

constexpr const char *kPointerI32Fields[] = {"].id", "].is_down", "].went_down", "].went_up"};
constexpr const char *kPointerF32Fields[] = {"].x_logical",  "].y_logical",    "].dx_logical",
                                             "].dy_logical", "].x_normalized", "].y_normalized"};
constexpr size_t kPointerI32Width = 4;
constexpr size_t kPointerF32Width = 6;

constexpr const char *kDisplayFloats[] = {
    "display.content_scale",   "display.raster_scale",     "display.logical_width", "display.logical_height",
    "display.safe_x",          "display.safe_y",           "display.safe_width",    "display.safe_height",
    "display.available_width", "display.available_height",
};
constexpr size_t kDisplayFloatLanes = sizeof kDisplayFloats / sizeof kDisplayFloats[0];

static_assert(kFrameLanes + kKeyLanes + kPointers * kPointerI32Width == kObservedI32Lanes);
static_assert(kPointers * kPointerF32Width + kDisplayFloatLanes == kObservedF32Lanes);

// Appends `text` to `name` at `*at`.
constexpr void append(LaneName &name, size_t *at, const char *text) {
    for (const char *c = text; *c != '\0'; c++) name.text[(*at)++] = *c;
}

// prefix, then n in decimal, then suffix.
constexpr LaneName numbered(const char *prefix, size_t n, const char *suffix) {
    LaneName name{};
    size_t at = 0;
    append(name, &at, prefix);
    char digits[8] = {};
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0) name.text[at++] = digits[--count];
    append(name, &at, suffix);
    return name;
}

constexpr std::array<LaneName, kKeyLanes> key_names() {
    std::array<LaneName, kKeyLanes> names{};
    for (size_t k = 0; k < kKeyLanes; k++) names[k] = numbered("keys[", k, "]");
    return names;
}

// "pointers[p]." followed by each field, pointer by pointer.
template <size_t Width>
constexpr std::array<LaneName, kPointers * Width> pointer_names(const char *const (&fields)[Width]) {
    std::array<LaneName, kPointers * Width> names{};
    for (size_t p = 0; p < kPointers; p++) {
        for (size_t j = 0; j < Width; j++) names[p * Width + j] = numbered("pointers[", p, fields[j]);
    }
    return names;
}

constexpr auto kKeyNames = key_names();
constexpr auto kPointerI32Names = pointer_names(kPointerI32Fields);
constexpr auto kPointerF32Names = pointer_names(kPointerF32Fields);

constexpr std::array<ObservedLane, kObservedI32Lanes> i32_lanes() {
    std::array<ObservedLane, kObservedI32Lanes> lanes{};
    uint32_t slot = 0;
    for (const NamedWord &word : kFrameWords) {
        lanes[slot] = {slot, word.index, word.path, word.family};
        slot++;
    }
    for (size_t k = 0; k < kKeyLanes; k++, slot++) {
        lanes[slot] = {slot, kFirstKeyWord + static_cast<uint32_t>(k), kKeyNames[k].text, "keyboard"};
    }
    for (size_t n = 0; n < kPointerI32Names.size(); n++, slot++) {
        lanes[slot] = {slot, kFirstPointerWord + static_cast<uint32_t>(n), kPointerI32Names[n].text, "pointer"};
    }
    return lanes;
}

constexpr std::array<ObservedLane, kObservedF32Lanes> f32_lanes() {
    std::array<ObservedLane, kObservedF32Lanes> lanes{};
    uint32_t slot = 0;
    for (size_t n = 0; n < kPointerF32Names.size(); n++, slot++) {
        lanes[slot] = {slot, slot, kPointerF32Names[n].text, "pointer"};
    }
    for (const char *path : kDisplayFloats) {
        lanes[slot] = {slot, slot, path, "display"};
        slot++;
    }
    return lanes;
}

}  // namespace

extern constexpr std::array<ObservedLane, kObservedI32Lanes> packaged_observed_i32 = i32_lanes();
extern constexpr std::array<ObservedLane, kObservedF32Lanes> packaged_observed_f32 = f32_lanes();
