/*
 * Realtime inputs: making one from the C interface's arguments, each checked
 * against its range (realtime_input.h).
 */
#include "realtime/realtime_input.h"

namespace talvex::realtime {

namespace {
// Arguments are tested at their full 32-bit width and only then narrowed into the input's fields,
// because a cast done first could turn a bad value into a good one: seat 256 would become seat 0.
bool in_range(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}
}  // namespace

std::optional<RealtimeInput> input_from_arguments(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick,
                                                  int32_t buttons, int32_t x, int32_t y) {
    // Epoch, sequence and tick need no upper test, as an int32_t cannot exceed kCounterLimit.
    if (!in_range(seat, 0, kSeatCapacity - 1) || epoch < 1 || sequence < 1 || tick < 0 ||
        !in_range(buttons, 0, 0xFFFF) || !in_range(x, -128, 127) || !in_range(y, -128, 127))
        return std::nullopt;
    RealtimeInput input;
    input.seat = static_cast<uint8_t>(seat);
    input.epoch = static_cast<uint32_t>(epoch);
    input.sequence = static_cast<uint32_t>(sequence);
    input.tick = static_cast<uint64_t>(tick);
    input.buttons = static_cast<uint16_t>(buttons);
    input.x = static_cast<int8_t>(x);
    input.y = static_cast<int8_t>(y);
    return input;
}

}  // namespace talvex::realtime
