/*
 * Realtime input: the unit the realtime scheduler takes, schedules and
 * applies, and that RTC1 payloads carry between peers.
 */
#ifndef TALVEX_REALTIME_INPUT_H
#define TALVEX_REALTIME_INPUT_H

#include <cstdint>
#include <optional>

namespace talvex::realtime {

/* Fixed capacities and limits of the realtime session. */
inline constexpr int kSeatCapacity = 8;
inline constexpr int kSlotCapacity = 128;
inline constexpr int kConflictCapacity = 128;
inline constexpr uint64_t kMaxTicksAhead = 240;
inline constexpr int32_t kMaxInputLead = 240;
inline constexpr int32_t kMaxSetting = 1000;

/*
 * Ticks and epochs stop growing at this value so that they always fit the
 * signed 32-bit results of the C interface.
 */
inline constexpr uint32_t kCounterLimit = 2147483647u;

/* (seat, epoch, sequence): what names an input within a session. */
struct InputIdentity {
    uint8_t seat = 0;
    uint32_t epoch = 0;
    uint32_t sequence = 0;

    bool operator==(const InputIdentity &) const = default;
};

struct RealtimeInput {
    uint64_t tick = 0;     /* the tick at which the input takes effect */
    uint32_t epoch = 0;    /* the sender's view of the seat's epoch, not 0 */
    uint32_t sequence = 0; /* number of the input within the epoch, not 0 */
    uint16_t buttons = 0;
    int8_t x = 0;
    int8_t y = 0;
    uint8_t seat = 0;

    InputIdentity identity() const { return InputIdentity{seat, epoch, sequence}; }
    bool operator==(const RealtimeInput &) const = default;
};

/* One per seat: the values of the last input applied for that seat. */
struct ControlWord {
    uint16_t buttons = 0;
    int8_t x = 0;
    int8_t y = 0;

    bool is_zero() const { return buttons == 0 && x == 0 && y == 0; }
    bool operator==(const ControlWord &) const = default;
};

/*
 * An input from the C interface's seven integer arguments, or nothing when
 * one is out of range (seat 0..7, epoch and sequence from 1, tick from 0,
 * buttons 0..65535, x and y -128..127).
 */
std::optional<RealtimeInput> input_from_arguments(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick,
                                                  int32_t buttons, int32_t x, int32_t y);

}  // namespace talvex::realtime

#endif
