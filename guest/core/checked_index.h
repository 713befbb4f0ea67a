// Checked element access for indices taken from guest state.
//
// A restored state snapshot is outside input: any index read from guest
// state may be out of range. These accessors bound the index by the array's
// capacity as compiled, never by a .max_length companion (which a restore
// may have overwritten): an index out of range reads 0 and writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace guest {

template <typename T, size_t N>
constexpr bool index_in_range(const T (&)[N], int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < N;
}

template <typename T, size_t N>
constexpr T checked_get(const T (&cells)[N], int64_t index) {
    return index_in_range(cells, index) ? cells[index] : T{};
}

template <typename T, size_t N>
constexpr void checked_set(T (&cells)[N], int64_t index, T value) {
    if (index_in_range(cells, index)) cells[index] = value;
}

}  // namespace guest
