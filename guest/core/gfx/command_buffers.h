// What the writer's files share: the header words as named by the one
// buffer layout, refusal counting, and record stores that stay inside the
// buffers.
//
// Every position a store computes comes from counts kept in guest state; the
// writer's capacity checks keep them inside their regions, and the stores
// still bound every index by the buffer's capacity (guest::checked_set).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "runtime/gfx/command_layout.h"

namespace gfx_writer {

static_assert(sizeof gfx_cmd_i32 / sizeof gfx_cmd_i32[0] == gfx_cmd::kWordCount);
static_assert(sizeof gfx_cmd_f32 / sizeof gfx_cmd_f32[0] == gfx_cmd::kFloatCount);
static_assert(sizeof gfx_cmd_u8 / sizeof gfx_cmd_u8[0] == gfx_cmd::kByteCount);

// A header word; the index is a constant of the layout, always in range.
inline int32_t &header(gfx_cmd::Word word) {
    return gfx_cmd_i32[word];
}

// Counters wrap like every guest integer instead of overflowing.
inline int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline void count_refusal(gfx_cmd::Word word, int32_t amount = 1) {
    header(word) = wrapping_add(header(word), amount);
}

template <typename T, size_t N>
void store(T (&buffer)[N], int64_t at, std::initializer_list<T> values) {
    for (T value : values) guest::checked_set(buffer, at++, value);
}

}  // namespace gfx_writer
